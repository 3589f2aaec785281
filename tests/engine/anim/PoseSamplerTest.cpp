// The world's shared clip samples: a kept sample stands in for a fresh one
// only where the clips would answer the same bits, and rigs that share a
// world still each show their own moment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "PoseRigWorld.h"
#include "engine/anim/PoseClips.h"
#include "engine/anim/PoseSampler.h"

namespace anim_test {
namespace {

using engine::Pose;
using engine::PoseState;

bool SameBits(const Pose& a, const Pose& b) {
    return std::memcmp(&a, &b, sizeof(Pose)) == 0;
}

struct Ask {
    PoseState state;
    float t;
    float sinceRecoil = 1e3f;
};

TEST(PoseSampler, AnswersWhatTheClipsAnswerForEveryMoment) {
    struct Case {
        const char* what;
        std::vector<Ask> asks;
    };
    const float t = 1.25f;
    const Case cases[] = {
        {"the same moment twice", {{PoseState::Idle, t}, {PoseState::Idle, t}}},
        {"the next frame", {{PoseState::Idle, t}, {PoseState::Idle, t + 1.f / 60.f}}},
        {"one step of the float later", {{PoseState::Idle, t}, {PoseState::Idle, std::nextafter(t, 2.f)}}},
        {"another pose at the same moment", {{PoseState::Idle, t}, {PoseState::Running, t}}},
        {"another shot time while aiming",
         {{PoseState::FireFight, t, 0.01f}, {PoseState::FireFight, t, 0.2f}}},
        {"zero and negative zero", {{PoseState::FinalDance, 0.f}, {PoseState::FinalDance, -0.f}}},
        {"a moment pushed out by newer ones comes back",
         {{PoseState::Idle, 1.f},
          {PoseState::Idle, 2.f},
          {PoseState::Idle, 3.f},
          {PoseState::Idle, 4.f},
          {PoseState::Idle, 5.f},
          {PoseState::Idle, 1.f}}},
        {"two poses taking turns",
         {{PoseState::Running, t},
          {PoseState::Idle, t},
          {PoseState::Running, t},
          {PoseState::Idle, t},
          {PoseState::Running, t + 0.5f}}},
    };
    for (const Case& c : cases) {
        engine::PoseSampler sampler;
        for (std::size_t i = 0; i < c.asks.size(); ++i) {
            const Ask& a = c.asks[i];
            EXPECT_TRUE(SameBits(sampler.Sample(a.state, a.t, a.sinceRecoil),
                                 engine::pose_clips::ForState(a.state, a.t, a.sinceRecoil)))
                << c.what << ", ask " << i;
        }
    }
}

TEST(PoseSampler, NegativeZeroIsAMomentOfItsOwn) {
    // Else the case above could not tell a key on the float's value from one
    // on its bits.
    EXPECT_FALSE(SameBits(engine::pose_clips::Dance(0.f), engine::pose_clips::Dance(-0.f)));
}

// A world of one character, to see what a rig shows with nobody to share with.
struct LoneWorld : PoseRigWorld {
    using PoseRigWorld::Make;
    using PoseRigWorld::w;
    void TestBody() override {}
};

struct Placed {
    const char* name;
    int madeAtFrame;
    bool running;
};

TEST_F(PoseRigWorld, RigsOfOneWorldEachShowTheirOwnMoment) {
    // Two idle from the start share every sample; one running, or one made
    // later, is at a moment of its own. Each shows what it would alone.
    const Placed placed[] = {
        {"First", 0, false}, {"Twin", 0, false}, {"Runner", 0, true}, {"Late", 10, false}};
    constexpr int kFrames = 17;
    std::vector<Character> together;
    for (int frame = 0; frame < kFrames; ++frame) {
        for (const Placed& p : placed) {
            if (p.madeAtFrame != frame) continue;
            together.push_back(Make(p.name, 2.f * static_cast<float>(together.size())));
            if (p.running) together.back().Show({"IsRunning"});
        }
        w.Step();
    }
    for (std::size_t i = 0; i < std::size(placed); ++i) {
        LoneWorld lone;
        Character alone;
        for (int frame = 0; frame < kFrames; ++frame) {
            if (placed[i].madeAtFrame == frame) {
                alone = lone.Make(placed[i].name);
                if (placed[i].running) alone.Show({"IsRunning"});
            }
            lone.w.Step();
        }
        const Snapshot shared = Take(together[i]);
        const Snapshot own = Take(alone);
        EXPECT_EQ(shared.local, own.local) << placed[i].name;
        EXPECT_EQ(shared.position, own.position) << placed[i].name;
    }
    EXPECT_EQ(Take(together[0]).local, Take(together[1]).local);
    EXPECT_NE(Take(together[0]).local, Take(together[2]).local);
    EXPECT_NE(Take(together[0]).local, Take(together[3]).local);
}

}  // namespace
}  // namespace anim_test
