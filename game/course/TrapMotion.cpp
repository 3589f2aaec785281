/*
 * Poses a trap part from the rest pose taken at creation and a running clock, not from the pose of
 * the frame before, so rounding errors do not pile up in the pose.
 */
#include "game/course/TrapMotion.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/course/TrapRefs.h"

namespace game {

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

engine::LocalPose TrapMotion::PoseAt(const engine::LocalPose& rest, float t) const {
    engine::LocalPose pose = rest;
    const float len = glm::length(axis);
    const engine::Vec3 a = len > 1e-6f ? axis / len : engine::math::kUp;
    // With period 2 and phase 0, t = 0.5 gives the sine of a quarter turn, 1, so a swing of
    // amplitude 45 stands at 45 degrees. A period of 0 or less keeps a swing or slide at rest.
    const float wave = period > 0.f ? std::sin(kTwoPi * (t / period + phase)) : 0.f;
    switch (kind) {
        case Kind::Spin:
            pose.rotation = engine::math::AngleAxis(speed * t + phase * 360.f, a) * rest.rotation;
            break;
        case Kind::Swing:
            pose.rotation = engine::math::AngleAxis(amplitude * wave, a) * rest.rotation;
            break;
        case Kind::Slide:
            pose.position = rest.position + a * (amplitude * wave);
            break;
    }
    return pose;
}

void TrapMotion::OnCreated() {
    engine::Object& o = GetObject();
    rest_.position = o.LocalPosition();
    rest_.rotation = o.LocalRotation();
    rest_.scale = o.LocalScale();
}

void TrapMotion::OnUpdate() {
    TrapRefs* trap = GetObject().GetComponentInParent<TrapRefs>();
    engine::Animator* animator = trap ? trap->animator.Get() : nullptr;
    if (!animator || !animator->IsEnabled()) return;
    // Time advances only past the check above, so a part whose animator is switched off and on
    // again resumes where it stopped.
    elapsed_ += GetScene().GetTime().deltaTime;
    const engine::LocalPose pose = PoseAt(rest_, elapsed_);
    GetObject().SetLocalPosition(pose.position);
    GetObject().SetLocalRotation(pose.rotation);
}

}  // namespace game
