/*
 * Turns a barrel's drum a little each frame, in step with its rolling speed, while its animator is
 * enabled.
 */
#include "game/course/BarrelDrumSpin.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace game {

void BarrelDrumSpin::OnUpdate() {
    const engine::Animator* a = animator.Get();
    if (!a || !a->IsEnabled() || radius <= 0.f) return;
    // Angle is distance over radius: speed 2 at radius 0.5 gives 4 radians a second. The check
    // above keeps a zero radius out of the division.
    const float radians = speed / radius * GetScene().GetTime().deltaTime;
    engine::Object& drum = GetObject();
    drum.SetLocalRotation(drum.LocalRotation() * glm::angleAxis(-radians, engine::Vec3(0.f, 1.f, 0.f)));
}

}  // namespace game
