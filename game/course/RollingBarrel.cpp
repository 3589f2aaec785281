/*
 * Keeps the barrel's parts frozen until a trigger entry by a unit sets isRolling, after which
 * OnUpdate carries rigB forward instead of freezing them again.
 */
#include "game/course/RollingBarrel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/squad/CharacterRefs.h"

namespace game {

void RollingBarrel::OnUpdate() {
    if (!isRolling) {
        BarrelEnabler(false);
        return;
    }
    engine::RigidBody* body = rigB.Get();
    if (!body) return;
    const engine::Object& self = GetObject();
    // Scaled by frame time, so the pace does not depend on the frame rate: speed 5 and a 0.02 s
    // frame give 0.1 units.
    body->MovePosition(self.Position() + self.Forward() * GetScene().GetTime().deltaTime * speed);
}

void RollingBarrel::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetObject().GetComponent<CharacterRefs>()) return;
    isRolling = true;
    BarrelEnabler(true);
}

void RollingBarrel::BarrelEnabler(bool enable) {
    for (std::size_t i = 0; i < animators.size(); ++i) {
        if (engine::Animator* animator = animators[i].Get()) animator->SetEnabled(enable);
        // Tested after the animator, so a part without a body entry still has its animator
        // switched.
        if (i >= rigBodies.size()) continue;
        if (engine::RigidBody* body = rigBodies[i].Get()) body->SetKinematic(!enable);
    }
}

}  // namespace game
