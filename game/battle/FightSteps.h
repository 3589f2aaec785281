#pragma once
// What the squad's and the enemies' fight logics share: the walking step,
// the tuning they read and the animator flags they write.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {
class Animator;
class RigidBody;
class Scene;
}  // namespace engine

namespace game::fight {

// Below this a direction has no length and no step is taken.
inline constexpr float kNoLength = 0.00001f;
// The hit roll: a uniform integer from 0 to 100 inclusive.
inline constexpr int kRollEnd = 101;
// Start value of the nearest-target search (ties go to the earlier entry).
inline constexpr float kFarthest = 3.4028235e38f;

struct Tuning {
    float charactersSpeed = 0.f;
    float attackLogicChangeDistance = 0.f;
    bool found = false;
};
// From the world's settings instance; found false (and zeros) without one.
Tuning ReadTuning(engine::Scene& scene);

// p moved toward target by speed x dt along the normalised direction; p
// itself when the two are no farther apart than kNoLength.
engine::Vec3 WalkStep(const engine::Vec3& p, const engine::Vec3& target, float speed, float dt);

// Writes a flag on an animator that may be gone.
void SetFlag(const engine::Weak<engine::Animator>& animator, std::string_view flag, bool value);
void SetKinematic(const engine::Weak<engine::RigidBody>& body, bool kinematic);
void StopBody(const engine::Weak<engine::RigidBody>& body);

}  // namespace game::fight
