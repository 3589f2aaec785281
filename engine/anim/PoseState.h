#pragma once
// Which procedural pose a character shows, chosen from its animator flags.
#include "engine/anim/PoseFlags.h"
#include "engine/anim/WeaponGrip.h"

namespace engine {

enum class PoseState : int { Idle = 0, Running, MeleeFight, FireFight, Grabbed, FinalDance };

// Precedence when several flags are set: grabbed, then the final dance, then
// the fight (swung or aimed by grip), then running, else idle.
constexpr PoseState ChoosePoseState(const PoseFlags& f, WeaponGrip grip) {
    if (f.grabbed) return PoseState::Grabbed;
    if (f.finalDance) return PoseState::FinalDance;
    if (f.fight) return grip == WeaponGrip::Firearm ? PoseState::FireFight : PoseState::MeleeFight;
    if (f.running) return PoseState::Running;
    return PoseState::Idle;
}

}  // namespace engine
