/*
 * Answers from a small ring of earlier results, running the clip only when no slot matches.
 */
#include "engine/anim/PoseSampler.h"

#include <bit>

#include "engine/anim/PoseClips.h"

namespace engine {

Pose PoseSampler::Sample(PoseState state, float t, float sinceRecoil) {
    const auto tBits = std::bit_cast<std::uint32_t>(t);
    const auto recoilBits = std::bit_cast<std::uint32_t>(sinceRecoil);
    for (const Kept& k : kept_)
        if (k.filled && k.state == state && k.t == tBits && k.sinceRecoil == recoilBits) return k.pose;
    Kept& k = kept_[next_];
    // Slots fill 0, 1, 2, 3, then 0 again; a hit does not advance this, so eviction goes by age,
    // not last use.
    next_ = (next_ + 1) % kKept;
    k.filled = true;
    k.state = state;
    k.t = tBits;
    k.sinceRecoil = recoilBits;
    k.pose = pose_clips::ForState(state, t, sinceRecoil);
    return k.pose;
}

}  // namespace engine
