#include "engine/camera/VirtualCamera.h"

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

    const float k = snapNext_ ? 1.f : Approach(dt, damping);
    snapNext_ = false;
    Object& self = GetObject();

    if (Object* target = follow.Get()) {
        const Vec3 goal = target->Position() + followOffset;
        self.SetPosition(math::Lerp(self.Position(), goal, k));
    }
    if (Object* target = lookAt.Get()) {
        const Vec3 toTarget = target->Position() - self.Position();
        if (glm::length(toTarget) > kMinAimDistance) {
            const Quat goal = math::LookRotation(toTarget, math::kUp);
            self.SetRotation(math::Slerp(self.Rotation(), goal, k));
        }
    }
}

}  // namespace engine
