#include "engine/anim/PoseRig.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/PoseClips.h"
#include "engine/anim/PoseSampler.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {
// Seconds since the last shot stop growing here: the kick is long gone and
// the float stays exact enough for the clips.
constexpr float kLongAgo = 1e3f;

float SmoothStep(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3.f - 2.f * x);
}
}  // namespace

bool PoseRig::MovedByPhysics(Slot& slot, const Object& bone) {
    // The bone's own components are a search of its subtree: the body found
    // holds while the bone's subtree stamp does.
    if (slot.bodyAt != bone.SubtreeStamp()) {
        slot.body.Reset(bone.GetComponent<RigidBody>());
        slot.bodyAt = bone.SubtreeStamp();
    }
    const RigidBody* body = slot.body.Get();
    return body && !body->IsKinematic();
}

void PoseRig::SetBone(PoseRole role, Object* bone) {
    Slot& slot = SlotOf(role);
    slot.bone.Reset(bone);
    slot.bodyAt = kNotLooked;
    if (IsCreated()) RecordRest(slot);
}

Object* PoseRig::Bone(PoseRole role) const {
    return slots_[static_cast<std::size_t>(role)].bone.Get();
}

void PoseRig::Recoil() {
    sinceRecoil_ = 0.f;
}

void PoseRig::StrikeIn(float seconds) {
    strikeTimed_ = true;
    toStrike_ = std::max(seconds, 0.f);
}

void PoseRig::RecordRest(Slot& slot) {
    if (Object* bone = slot.bone.Get()) {
        slot.rest.position = bone->LocalPosition();
        slot.rest.rotation = bone->LocalRotation();
        slot.rest.scale = bone->LocalScale();
    }
}

void PoseRig::OnCreated() {
    for (Slot& slot : slots_) RecordRest(slot);
}

Animator* PoseRig::FindAnimator() {
    if (!animator_) animator_.Reset(GetObject().GetComponentInParent<Animator>());
    return animator_.Get();
}

PoseFlags PoseRig::ReadFlags(Animator& a) {
    // An animator that lacks a flag simply never shows its pose (GetBool
    // would warn every frame).
    FlagPlaces& places = flagPlaces_;
    if (places.of.Get() != &a || places.declared != a.DeclaredCount()) {
        places.of.Reset(&a);
        places.declared = a.DeclaredCount();
        places.index = {a.IndexOf("IsRunning"), a.IndexOf("IsFight"), a.IndexOf("IsGrabbed"),
                        a.IndexOf("IsFinalDance")};
    }
    const auto& at = places.index;
    return PoseFlags{a.ValueAt(at[0]), a.ValueAt(at[1]), a.ValueAt(at[2]), a.ValueAt(at[3])};
}

void PoseRig::OnLateUpdate() {
    Animator* animator = FindAnimator();
    if (animator && !animator->IsEnabled()) return;  // held

    const float dt = GetScene().GetTime().deltaTime;
    const PoseState next = animator ? ChoosePoseState(ReadFlags(*animator), weaponGrip) : PoseState::Idle;
    if (next != state_) {
        state_ = next;
        stateSeconds_ = 0.f;
        from_ = shown_;
        blend_ = 0.f;
    }
    stateSeconds_ = std::fmod(stateSeconds_ + dt, pose_clips::kWholeLoop);
    sinceRecoil_ = std::min(sinceRecoil_ + dt, kLongAgo);
    blend_ = blendSeconds > 0.f ? std::min(1.f, blend_ + dt / blendSeconds) : 1.f;

    toStrike_ = std::max(toStrike_ - dt, -kLongAgo);
    float t = stateSeconds_;
    if (strikeTimed_ && state_ == PoseState::MeleeFight)
        // Wind-up before the blow, the chop on it, the recovery after; held
        // at the ready (the swing's start and end) outside it.
        t = std::clamp(pose_clips::kMeleeStrikeAt - toStrike_, 0.f, pose_clips::kMeleeSwing * 0.999f);
    if (!sampler_) sampler_ = &GetScene().World().Get<PoseSampler>();
    const Pose target = sampler_->Sample(state_, t, sinceRecoil_);
    shown_ = blend_ >= 1.f ? target : BlendPoses(from_, target, SmoothStep(blend_));
    Apply(shown_);
}

void PoseRig::Apply(const Pose& pose) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Object* bone = slots_[i].bone.Get();
        if (!bone || MovedByPhysics(slots_[i], *bone)) continue;
        const LocalPose& rest = slots_[i].rest;
        const Vec3 position = rest.position + pose[i].position;
        const Quat rotation = glm::normalize(rest.rotation * pose[i].rotation);
        if (bone->LocalPosition() != position) bone->SetLocalPosition(position);
        if (bone->LocalRotation() != rotation) bone->SetLocalRotation(rotation);
    }
}

}  // namespace engine
