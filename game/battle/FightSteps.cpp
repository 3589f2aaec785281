/*
 * Stateless helpers for fight logic: one reads tuning, one computes a step, and the rest write
 * through weak handles, doing nothing once the component is gone.
 */
#include "game/battle/FightSteps.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "game/flow/_GameSettings.h"

namespace game::fight {

Tuning ReadTuning(engine::Scene& scene) {
    const _GameSettings* s = _GameSettings::instance(scene);
    if (!s) return {};
    return {s->settings.charactersSpeed, s->settings.attackLogicChangeDistance, true};
}

// The step is speed x dt long whatever distance is left: speed 5 and dt 0.02 move 0.1.
engine::Vec3 WalkStep(const engine::Vec3& p, const engine::Vec3& target, float speed, float dt) {
    const engine::Vec3 d = target - p;
    const float length = glm::length(d);
    // Dividing by a zero length would put NaN into the returned position.
    const engine::Vec3 dir = length <= kNoLength ? engine::Vec3(0.f) : d / length;
    return p + dir * speed * dt;
}

void SetFlag(const engine::Weak<engine::Animator>& animator, std::string_view flag, bool value) {
    if (engine::Animator* a = animator.Get()) a->SetBool(flag, value);
}

void SetKinematic(const engine::Weak<engine::RigidBody>& body, bool kinematic) {
    if (engine::RigidBody* b = body.Get()) b->SetKinematic(kinematic);
}

void StopBody(const engine::Weak<engine::RigidBody>& body) {
    if (engine::RigidBody* b = body.Get()) b->SetVelocity(engine::Vec3(0.f));
}

}  // namespace game::fight
