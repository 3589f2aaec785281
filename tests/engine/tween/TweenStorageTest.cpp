/*
 * Checks how the engine stores its tweens: capacity reserved up front, growth beyond it, and the
 * reuse of finished slots. The tests fill or cycle through slots and then read the engine's
 * counters. They also check that handles stay right, both when storage grows and when a finished
 * tween's slot is taken by another.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TweenTestWorld.h"
#include "engine/core/Log.h"

using engine::Tween;
using engine::TweenLogLevel;
using engine::Vec3;
using tween_test::TweenWorld;

namespace {

TEST_F(TweenWorld, ReservedCapacityHoldsThatManyTweensWithoutGrowing) {
    tweens.SetCapacity(8, 2);
    EXPECT_EQ(tweens.TweenAllocations(), 8u);
    std::vector<Tween> live;
    for (int i = 0; i < 8; ++i) live.push_back(tweens.PunchScale(target, Vec3{0.1f}, 1.f));
    tweens.CreateSequence();
    tweens.CreateSequence();
    // Sequences have their own reserve, so the two made above use none of the 8 tween slots.
    EXPECT_EQ(tweens.TweenAllocations(), 8u);
    EXPECT_EQ(tweens.StorageGrowths(), 0u);

    live.push_back(tweens.PunchScale(target, Vec3{0.1f}, 1.f));
    tweens.CreateSequence();
    // One tween and one sequence too many: each kind of storage grows once, which makes 2.
    EXPECT_EQ(tweens.StorageGrowths(), 2u);
    // Handles given out before the growth must still find their tweens after it.
    for (const Tween& t : live) EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenWorld, NegativeCapacityIsRefused) {
    engine::LogCapture log;
    tweens.SetCapacity(-1, 4);
    EXPECT_EQ(tweens.TweenAllocations(), 0u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "capacity"));
}

struct RecycleCase {
    const char* name;
    bool recycle;
};

class Recycling : public TweenWorld, public ::testing::WithParamInterface<RecycleCase> {};

// One long tween stays alive while short ones come and go next to it.
TEST_P(Recycling, FinishedSlotsAreReusedOnlyWhenRecycling) {
    const bool recycle = GetParam().recycle;
    tweens.Init(recycle, true, TweenLogLevel::ErrorsOnly);
    // One slot for the long tween and one for the short tween of each round, as RunOut finishes a
    // short tween before the next is made.
    tweens.SetCapacity(2, 0);
    Tween longOne = tweens.PunchScale(target, Vec3{0.1f}, 100.f);
    engine::Object& other = w.scene.CreateObject("Other");

    Tween previous;
    int previousDone = 0;
    for (int round = 0; round < 5; ++round) {
        Tween t = tweens.PunchScale(other, Vec3{0.1f}, 0.05f);
        if (round > 0) {
            // The stale handle must not reach the tween now in its old slot.
            previous.OnComplete([&] { ++previousDone; });
            // With recycling on, t may now occupy the slot this old handle refers to, so the kill
            // has to be ignored and t stay active.
            previous.Kill();
            EXPECT_FALSE(previous.IsActive());
            EXPECT_TRUE(t.IsActive());
        }
        RunOut(t);
        previous = t;
    }
    EXPECT_EQ(previousDone, 0);
    EXPECT_TRUE(longOne.IsActive());
    EXPECT_EQ(tweens.StorageGrowths(), 0u);
    // With recycling the five short tweens share the second slot. Without it the first takes that
    // slot and the other four add one each, 2 + 4 = 6.
    if (recycle)
        EXPECT_EQ(tweens.TweenAllocations(), 2u);
    else
        EXPECT_EQ(tweens.TweenAllocations(), 2u + 4u) << "every short tween after the first needs a new slot";
}

INSTANTIATE_TEST_SUITE_P(Modes, Recycling,
                         ::testing::Values(RecycleCase{"Recycle", true}, RecycleCase{"NoRecycle", false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
