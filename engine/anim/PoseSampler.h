#pragma once
// The clips' poses (PoseClips.h) sampled once per moment for a whole world:
// rigs that show the same pose at the same time (every unit idling since the
// level loaded, a running squad) share one sample instead of each working
// the same clip out again. One per world, in its WorldState.
//
// Contract:
//  - Sample(state, t, sinceRecoil) is pose_clips::ForState(state, t,
//    sinceRecoil), bit for bit: the clips are pure functions of those three,
//    so a kept sample is what a fresh call would answer;
//  - a sample is reused only for the same state and the same bits of t and
//    sinceRecoil (0 and -0, or two NaNs, are different moments here);
//  - it keeps the last few moments asked for (a run shows a running squad
//    and idling robbers in one frame); the oldest makes way for a new one.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/anim/BonePose.h"
#include "engine/anim/PoseState.h"

namespace engine {

class PoseSampler {
public:
    Pose Sample(PoseState state, float t, float sinceRecoil);

private:
    struct Kept {
        bool filled = false;
        PoseState state = PoseState::Idle;
        std::uint32_t t = 0;
        std::uint32_t sinceRecoil = 0;
        Pose pose{};
    };
    static constexpr std::size_t kKept = 4;
    std::array<Kept, kKept> kept_{};
    std::size_t next_ = 0;  // the slot the next new moment takes
};

}  // namespace engine
