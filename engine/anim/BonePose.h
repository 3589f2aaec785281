#pragma once
// A pose as offsets from each bone's rest pose. An offset's rotation is
// applied in the bone's rest frame (local rotation = rest * offset); its
// position, in metres, is added to the rest position in the parent's space.
// The identity offset is the rest pose.
#include <array>

#include "engine/anim/PoseRole.h"
#include "engine/core/Math.h"

namespace engine {

struct BonePose {
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 position{0.f};

    // a at t 0, b at t 1 (t clamped); rotations take the shorter way round.
    static BonePose Blend(const BonePose& a, const BonePose& b, float t) {
        return {math::Slerp(a.rotation, b.rotation, t), math::Lerp(a.position, b.position, t)};
    }
};

// One offset per role, indexed by PoseRole.
using Pose = std::array<BonePose, kPoseRoleCount>;

inline BonePose& At(Pose& pose, PoseRole role) {
    return pose[static_cast<std::size_t>(role)];
}
inline const BonePose& At(const Pose& pose, PoseRole role) {
    return pose[static_cast<std::size_t>(role)];
}

inline Pose BlendPoses(const Pose& a, const Pose& b, float t) {
    Pose out;
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = BonePose::Blend(a[i], b[i], t);
    return out;
}

}  // namespace engine
