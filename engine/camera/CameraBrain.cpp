#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// Smoothstep: starts and ends at rest, no overshoot.
float EaseInOut(float t) {
    const float k = math::Clamp01(t);
    return k * k * (3.f - 2.f * k);
}
}  // namespace

float CameraBrain::BlendWeight() const {
    if (!blending_ || blendTime <= 0.f) return 1.f;
    return EaseInOut(blendElapsed_ / blendTime);
}

VirtualCamera* CameraBrain::PickShown() const {
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if (VirtualCamera* cam = it->Get(); cam && cam->IsEnabled()) return cam;
    return nullptr;
}

CameraPose CameraBrain::CurrentView() const {
    const Object& o = GetObject();
    const Camera* lens = o.GetComponent<Camera>();
    return {o.Position(), o.Rotation(), lens ? lens->fieldOfView : 60.f};
}

void CameraBrain::Apply(const CameraPose& pose) {
    Object& o = GetObject();
    o.SetPositionAndRotation(pose.position, pose.rotation);
    if (Camera* lens = o.GetComponent<Camera>()) lens->fieldOfView = pose.fieldOfView;
    hasShot_ = true;
}

void CameraBrain::StepRig(float dt) {
    // Standby cameras keep tracking too, so that a switch to one of them
    // blends toward where it should be rather than where it was left.
    for (const auto& entry : cameras)
        if (VirtualCamera* cam = entry.Get(); cam && cam->IsEnabled()) cam->StepRig(dt);

    VirtualCamera* next = PickShown();
    if (!next) {
        shown_.Reset();
        blending_ = false;
        return;
    }
    if (next != shown_.Get()) {
        shown_.Reset(next);
        if (!hasShot_ || cutNext_ || blendTime <= 0.f) {
            blending_ = false;
        } else {
            blendFrom_ = CurrentView();
            blendElapsed_ = 0.f;
            blending_ = true;
        }
    } else if (cutNext_) {
        blending_ = false;
    }
    cutNext_ = false;

    const CameraPose target = next->Pose();
    if (blending_) {
        blendElapsed_ += dt > 0.f ? dt : 0.f;
        // Frame times summed in float fall a hair short of the total.
        if (blendElapsed_ >= blendTime - 1e-5f) blending_ = false;
    }
    Apply(blending_ ? CameraPose::Lerp(blendFrom_, target, EaseInOut(blendElapsed_ / blendTime)) : target);
}

void CameraBrain::OnLateUpdate() {
    StepRig(GetScene().GetTime().deltaTime);
}

}  // namespace engine
