// The frame pacer on an injected clock: each frame takes a given time, the
// pacer's sleeps advance the same clock, and the start time of every frame
// is recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FramePacer.h"

namespace {

struct PacerCase {
    std::string name;
    double maxFps;
    std::vector<double> frameWork;    // seconds each frame takes before EndFrame
    std::vector<double> expectStart;  // when each frame starts
};

class FramePacerCases : public testing::TestWithParam<PacerCase> {};

TEST_P(FramePacerCases, FramesStartOnTheirSlots) {
    const PacerCase& c = GetParam();
    double now = 0.0;
    int sleeps = 0;
    app::FramePacer pacer(
        c.maxFps, [&] { return now; },
        [&](double s) {
            ASSERT_GT(s, 0.0);
            now += s;
            ++sleeps;
        });
    std::vector<double> starts;
    for (double work : c.frameWork) {
        starts.push_back(now);
        now += work;
        pacer.EndFrame();
    }
    ASSERT_EQ(starts.size(), c.expectStart.size());
    for (std::size_t i = 0; i < starts.size(); ++i)
        EXPECT_NEAR(starts[i], c.expectStart[i], 1e-9) << "frame " << i;
    if (c.maxFps <= 0.0) EXPECT_EQ(sleeps, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pacing, FramePacerCases,
    testing::Values(
        // Quick frames wait for their slot of 1/50 s.
        PacerCase{
            "QuickFramesWaitForTheSlot", 50.0, {0.002, 0.002, 0.002, 0.002}, {0.0, 0.002, 0.022, 0.042}},
        // A frame that takes the whole slot is not slept after.
        PacerCase{"FullSlotFramesRunBackToBack", 50.0, {0.002, 0.02, 0.02}, {0.0, 0.002, 0.022}},
        // One slow frame is made up by the next quick one (within a slot).
        PacerCase{"SlightlyLateFrameIsMadeUp", 50.0, {0.0, 0.03, 0.001, 0.001}, {0.0, 0.0, 0.03, 0.04}},
        // A long stall starts the slots anew: no burst of unpaced frames.
        PacerCase{"StallRestartsTheSlots", 50.0, {0.0, 0.5, 0.001, 0.001}, {0.0, 0.0, 0.5, 0.52}},
        // Uncapped: never sleeps.
        PacerCase{"ZeroIsUncapped", 0.0, {0.001, 0.001, 0.001}, {0.0, 0.001, 0.002}}),
    [](const testing::TestParamInfo<PacerCase>& info) { return info.param.name; });

struct RateCase {
    const char* name;
    int requested;  // -1: --max-fps not given
    int refreshHz;
    double expect;
};

class PlayerRateCases : public testing::TestWithParam<RateCase> {};

TEST_P(PlayerRateCases, ChoosesTheCap) {
    const RateCase& c = GetParam();
    EXPECT_DOUBLE_EQ(app::PlayerFrameRate(c.requested, c.refreshHz), c.expect);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, PlayerRateCases,
    testing::Values(RateCase{"DisplayRate", -1, 75, 75.0}, RateCase{"UnknownDisplayIs60", -1, 0, 60.0},
                    RateCase{"AskedRateWins", 30, 75, 30.0}, RateCase{"AskedZeroIsUncapped", 0, 75, 0.0}),
    [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

struct MaxFpsArgCase {
    const char* name;
    std::vector<const char*> args;
    int expect;  // parsed value, when no error
    bool expectError;
};

class MaxFpsArgCases : public testing::TestWithParam<MaxFpsArgCase> {};

TEST_P(MaxFpsArgCases, Parses) {
    const MaxFpsArgCase& c = GetParam();
    std::vector<const char*> argv{"merge-patrol"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const app::ParseResult r = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (c.expectError) {
        EXPECT_NE(r.error.find("--max-fps"), std::string::npos) << r.error;
        return;
    }
    ASSERT_TRUE(r.error.empty()) << r.error;
    ASSERT_TRUE(r.options.maxFps.has_value());
    EXPECT_EQ(*r.options.maxFps, c.expect);
}

INSTANTIATE_TEST_SUITE_P(Args, MaxFpsArgCases,
                         testing::Values(MaxFpsArgCase{"Uncapped", {"--max-fps", "0"}, 0, false},
                                         MaxFpsArgCase{"Thirty", {"--max-fps", "30"}, 30, false},
                                         MaxFpsArgCase{"Negative", {"--max-fps", "-5"}, 0, true},
                                         MaxFpsArgCase{"NotANumber", {"--max-fps", "fast"}, 0, true},
                                         MaxFpsArgCase{"TooHigh", {"--max-fps", "5000"}, 0, true},
                                         MaxFpsArgCase{"Missing", {"--max-fps"}, 0, true}),
                         [](const testing::TestParamInfo<MaxFpsArgCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
