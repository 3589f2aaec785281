#pragma once
// The fight as the player sees it; it changes no rule and draws nothing from
// the scene's random numbers, so outcomes are the same with or without it.
//  - aim: a fighting unit's body (not its root, which the rules turn to a
//    mirrored point) turns to face its real target; back to its rest
//    facing when it stops fighting or dances;
//  - shots kick the shooter's arms (recoil) with a muzzle flash; melee
//    swings are timed so the chop lands with the blow; a spark where a hit
//    lands;
//  - a struck body flashes white; hurt fighters carry a slim health bar;
//  - an arrest shows a puff, the robber hops and drops; a dead unit tips
//    over (both only while no ragdoll has been collected for the body; a
//    ragdoll falls the way the last blow went, a unit caught by a trap
//    pitches on the way it ran);
//  - a melee robber walking to its place looks where it goes;
//  - after a loss the shots' follow point is led to the dancing enemies.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "game/battle/FallLook.h"
#include "game/battle/HealthBars.h"
#include "game/battle/HitFlash.h"
#include "game/battle/RigLookup.h"
#include "game/battle/ToppleLook.h"

namespace game {

class CameraFeature;
class CharactersFeature;
class CharacterRefs;
class EnemyFeature;
class EnemyRefs;
class FightFeature;
class LevelsFeature;

class FightLook : public engine::Component {
public:
    static constexpr float kAimRate = 14.f;   // share of the turn per second
    static constexpr float kFrameRate = 3.f;  // share of the way to the winners per second

    engine::Weak<FightFeature> _fightFeature;
    engine::Weak<EnemyFeature> _enemyFeature;
    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<CameraFeature> _cameraFeature;

    int HealthBarsShown() const { return bars_.Shown(); }

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

private:
    void WindUp(engine::Object* attacker, float seconds);
    void Resolved(engine::Object* attacker, engine::Object* target, bool hit);
    // A glowing dot for a moment: the muzzle flash, the spark of a hit.
    void Blink(const engine::Vec3& at, const engine::Vec3& colour, float size, float seconds);
    void Arrested(EnemyRefs* enemy);
    void Died(engine::Object* body);
    void Aim(CharacterRefs& unit, float dt);
    void UpdateBars();
    void FrameTheWinners(float dt);
    void FaceWalkingEnemies(float dt);

    struct Rest {
        engine::Weak<engine::Object> body;
        engine::Quat local;
    };
    const engine::Quat& RestOf(engine::Object& body);
    // Over the fighter's head (its rig's head bone) for its health bar.
    engine::Vec3 TopOf(engine::Object& fighter);

    HitFlash flash_;
    HealthBars bars_;
    FallLook falls_;
    std::vector<Rest> rests_;
    std::vector<engine::Subscription> subs_;
    ToppleLook topple_;
    RigLookup rigs_;
};

}  // namespace game
