// The haptics layer: a pulse goes to the rumble device when one takes it,
// and is otherwise written to the log at information level.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/haptics/Haptics.h"

namespace {
// Stands in for a controller. It records each request even when it reports that none is attached,
// so a recorded pulse does not by itself mean that it was played.
class FakeRumble : public engine::RumbleDevice {
public:
    explicit FakeRumble(bool attached) : attached_(attached) {}
    bool Rumble(float low, float high, int ms) override {
        pulses.push_back({low, high, ms});
        // The answer decides what Haptics does next: true counts as played, false sends the pulse
        // to the log.
        return attached_;
    }
    std::vector<engine::RumbleShape> pulses;

private:
    bool attached_;
};

using engine::HapticKind;
// The kinds that should rumble; None is left out and has its own test. A kind added to the engine
// is covered only once it is listed here.
const HapticKind kPlayable[] = {HapticKind::Selection,   HapticKind::Success,     HapticKind::Warning,
                                HapticKind::Failure,     HapticKind::LightImpact, HapticKind::MediumImpact,
                                HapticKind::HeavyImpact, HapticKind::RigidImpact, HapticKind::SoftImpact};
}  // namespace

TEST(Haptics, EveryKindRumblesAnAttachedControllerWithinRange) {
    // Shared with Haptics, so the test can read the recorded pulses afterwards.
    auto device = std::make_shared<FakeRumble>(true);
    engine::Haptics haptics(device);
    engine::LogCapture log;
    for (HapticKind kind : kPlayable) haptics.Pulse(kind);
    // An assertion that ends the test, as a wrong number of pulses would make the range checks
    // below meaningless.
    ASSERT_EQ(device->pulses.size(), std::size(kPlayable));
    for (const auto& p : device->pulses) {
        EXPECT_GT(p.milliseconds, 0);
        EXPECT_GE(p.lowFrequency, 0.f);
        EXPECT_LE(p.lowFrequency, 1.f);
        EXPECT_GE(p.highFrequency, 0.f);
        EXPECT_LE(p.highFrequency, 1.f);
    }
    EXPECT_TRUE(log.Entries().empty()) << "a played pulse is not logged";
    // Pulses that were played enter the history too, although nothing is logged for them.
    EXPECT_EQ(haptics.History().size(), std::size(kPlayable));
}

TEST(Haptics, ImpactsGrowFromLightToHeavy) {
    const auto light = engine::ShapeOf(HapticKind::LightImpact),
               medium = engine::ShapeOf(HapticKind::MediumImpact),
               heavy = engine::ShapeOf(HapticKind::HeavyImpact);
    // Strength must rise strictly from one impact to the next, while the durations below may be
    // equal.
    EXPECT_LT(light.lowFrequency, medium.lowFrequency);
    EXPECT_LT(medium.lowFrequency, heavy.lowFrequency);
    EXPECT_LE(light.milliseconds, medium.milliseconds);
    EXPECT_LE(medium.milliseconds, heavy.milliseconds);
}

TEST(Haptics, WithoutAControllerThePulseIsLoggedAtInformationLevel) {
    struct Case {
        const char* name;
        std::shared_ptr<FakeRumble> device;
    };
    // Two ways of having nothing to rumble: no device object at all, and a device whose Rumble
    // answers false. Both must end in the same log line.
    const Case cases[] = {{"no device", nullptr},
                          {"device without a controller", std::make_shared<FakeRumble>(false)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Haptics haptics(c.device);
        engine::LogCapture log;
        haptics.Pulse(HapticKind::HeavyImpact);
        // The message carries the name of the kind, so renaming a kind or rewording the message
        // breaks this check.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Haptic pulse HeavyImpact"));
    }
}

TEST(Haptics, NoneIsNotAPulse) {
    // The device would accept a pulse, so an empty list shows that None was dropped before
    // reaching it.
    auto device = std::make_shared<FakeRumble>(true);
    engine::Haptics haptics(device);
    engine::LogCapture log;
    haptics.Pulse(HapticKind::None);
    EXPECT_TRUE(device->pulses.empty());
    EXPECT_TRUE(log.Entries().empty());
}
