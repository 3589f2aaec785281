#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Share of the remaining gap closed in dt with time constant `damping`.
float Approach(float dt, float damping) {
    if (damping <= 0.f) return 1.f;
    if (dt <= 0.f) return 0.f;
    return 1.f - std::exp(-dt / damping);
}

// Closer than this the aim direction means nothing; the rotation is kept.
constexpr float kMinAimDistance = 1e-4f;
}  // namespace

CameraPose VirtualCamera::Pose() const {
    const Object& o = GetObject();
    return {o.Position(), o.Rotation(), fieldOfView};
}

void VirtualCamera::StepRig(float dt) {
    const std::uint64_t frame = GetScene().GetTime().frameCount;
    if (frame != 0 && frame == steppedFrame_) return;
    steppedFrame_ = frame;

    const bool snapped = snapNext_;
    const float k = snapNext_ ? 1.f : Approach(dt, damping);
    snapNext_ = false;
    Object& self = GetObject();

    if (Object* target = follow.Get()) {
        const Vec3 goal = target->Position() + followOffset;
        self.SetPosition(math::Lerp(self.Position(), goal, k));
    }
    Object* target = lookAt.Get();
    if (snapped) {
        aimElapsed_ = -1.f;
    } else if (target && target != aimTarget_.Get() && aimEaseTime > 0.f) {
        // A new target while on starts the eased turn.
        aimElapsed_ = 0.f;
        aimFrom_ = self.Rotation();
    }
    aimTarget_ = target;
    if (target) {
        const Vec3 toTarget = target->Position() - self.Position();
        if (glm::length(toTarget) > kMinAimDistance)
            self.SetRotation(AimStep(self.Rotation(), math::LookRotation(toTarget, math::kUp), k, dt));
    }
}

Quat VirtualCamera::AimStep(const Quat& current, const Quat& goal, float k, float dt) {
    if (aimElapsed_ < 0.f) return math::Slerp(current, goal, k);
    aimElapsed_ += std::max(dt, 0.f);
    const float t = std::min(aimElapsed_ / aimEaseTime, 1.f);
    if (t >= 1.f) aimElapsed_ = -1.f;
    // Eased in and out; the goal is live, so the turn ends on it exactly.
    return math::Slerp(aimFrom_, goal, t * t * (3.f - 2.f * t));
}

}  // namespace engine
