// Game time at a fixed step, and the seeded random source.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/core/Random.h"
#include "support/TestWorld.h"

using engine::Random;

TEST(Time, FixedStepCountsFramesAndAddsUpTime) {
    testing_support::TestWorld world;
    // One reference serves the whole test, so the checks after each Step read the scene's current
    // values through it.
    const engine::Time& t = world.scene.GetTime();
    EXPECT_EQ(t.frameCount, 0u);
    world.Step(3, 0.25f);
    EXPECT_EQ(t.frameCount, 3u);
    // 0.25 is exact in binary, so three steps add up to 0.75 without rounding.
    EXPECT_DOUBLE_EQ(t.time, 0.75);
    EXPECT_FLOAT_EQ(t.deltaTime, 0.25f);
    EXPECT_FLOAT_EQ(t.smoothDeltaTime, 0.25f);

    // An hour at 60 frames a second does not drift.
    world.Step(60 * 3600);
    EXPECT_EQ(t.frameCount, 3u + 216000u);
    // A millisecond is a tight bound for a sum of 216000 steps. Floats near 3600 lie about 0.00024
    // apart, so a running float total would round at each addition.
    EXPECT_NEAR(t.time, 0.75 + 3600.0, 1e-3);
}

TEST(Random, IntRangeNeverReachesTheUpperBoundAndCoversTheRest) {
    struct Case {
        int lo, hi;
    };
    // Includes a range of one value, one across zero and one wholly negative, where a remainder of
    // a signed number could leave the range.
    for (const Case c : {Case{0, 2}, Case{-3, 4}, Case{10, 11}, Case{-7, -2}}) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        Random r(42);
        std::set<int> seen;
        // The widest range has 7 values, so 2000 draws leave practically no chance of missing one,
        // and the fixed seed makes the outcome repeatable.
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            seen.insert(v);
        }
        EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo);
    }
}

TEST(Random, EmptyIntRangeAnswersTheLowerBound) {
    Random r(3);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    // The width here is 4294967295, which does not fit in an int; computing it as hi - lo in int
    // would overflow.
    const int big = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(big, std::numeric_limits<int>::max());
}

TEST(Random, FloatRangeIncludesBothEnds) {
    struct Case {
        float lo, hi;
    };
    for (const Case c :
         {Case{0.f, 1.f}, Case{0.1f, 0.3f}, Case{-2.5f, 7.75f}, Case{1.f, 1.f}, Case{0.7f, 1.3f}}) {
        SCOPED_TRACE(std::to_string(c.lo) + ".." + std::to_string(c.hi));
        Random r(9);
        for (int i = 0; i < 20000; ++i) {
            const float v = r.Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
        }
    }
    // Both ends are reachable: the extreme draws of the generator map onto them.
    Random r(1);
    // Each starts at the opposite end, so the first draws replace both.
    float lo = 1.f, hi = 0.f;
    // About 20 of these draws should fall within 1e-4 of each end, enough for the two checks
    // below.
    for (int i = 0; i < 200000; ++i) {
        const float v = r.Value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1.f - 1e-4f);
}

TEST(Random, SameSeedSameSequence) {
    Random a(1234), b(1234), c(1235);
    std::vector<float> va, vb, vc;
    for (int i = 0; i < 50; ++i) {
        // Whole part and fraction come from different calls, so one number compares both kinds of
        // draw.
        va.push_back(static_cast<float>(a.Range(0, 1000)) + a.Value());
        vb.push_back(static_cast<float>(b.Range(0, 1000)) + b.Value());
        vc.push_back(static_cast<float>(c.Range(0, 1000)) + c.Value());
    }
    EXPECT_EQ(va, vb);
    // Seeds next to each other must still give different sequences.
    EXPECT_NE(va, vc);
    a.Seed(1234);
    EXPECT_EQ(static_cast<float>(a.Range(0, 1000)) + a.Value(), va[0]) << "re-seeding restarts the sequence";
    EXPECT_EQ(a.SeedValue(), 1234u);
}
