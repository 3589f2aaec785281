// The scene stops calling a component's OnUpdate / OnLateUpdate when its
// class keeps the base's; overrides, inherited ones included, keep being
// called every frame in enable order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "support/TestWorld.h"

namespace {

using Lines = std::vector<std::string>;

// Holds a reference to the test's log, which must be alive whenever a callback runs. All
// components of a test write to the same log, so the order of its lines is the order of the calls.
class Named : public engine::Component {
public:
    Named(Lines& log, std::string name) : log_(log), name_(std::move(name)) {}

protected:
    void Note(const char* step) { log_.push_back(name_ + "." + step); }

private:
    Lines& log_;
    std::string name_;
};

class Updates : public Named {
public:
    using Named::Named;
    void OnUpdate() override { Note("update"); }
};
// Declares no OnUpdate of its own. A check that looked only at the most derived class would
// wrongly skip it.
class UpdatesByInheritance : public Updates {
public:
    using Updates::Updates;
};
class LateOnly : public Named {
public:
    using Named::Named;
    void OnLateUpdate() override { Note("late"); }
};
// Overrides neither callback, so its name must not turn up in the log.
class Neither : public Named {
public:
    using Named::Named;
};

TEST(UpdateSkip, OnlyOverridesRunAndTheyKeepEnableOrder) {
    testing_support::TestWorld w;
    Lines log;
    engine::Object& o = w.scene.CreateObject("O");
    o.AddComponent<Neither>(log, "neither");
    o.AddComponent<LateOnly>(log, "late");
    o.AddComponent<UpdatesByInheritance>(log, "inherited");
    o.AddComponent<Updates>(log, "updates");
    w.Step(1);  // first frames
    log.clear();
    w.Step(2);
    // Phases come before components: all updates of a frame run first, then the late updates. So
    // "late" logs last in each frame although it was added before the two that update.
    EXPECT_EQ(log, (Lines{"inherited.update", "updates.update", "late.late", "inherited.update",
                          "updates.update", "late.late"}));

    // Disabled and enabled again, a component goes to the back of the order.
    o.GetComponent<UpdatesByInheritance>()->SetEnabled(false);
    o.GetComponent<UpdatesByInheritance>()->SetEnabled(true);
    log.clear();
    w.Step(1);
    EXPECT_EQ(log, (Lines{"updates.update", "inherited.update", "late.late"}));
}

// Each phase takes the components enabled when it begins, in their order
// then; changes made during a phase show from the next phase that begins.
class Both : public Named {
public:
    using Named::Named;
    // Logged so that the tests can see when a component enabled in mid-frame really begins.
    void OnFirstFrame() override { Note("first"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
};
class Driver : public Named {
public:
    using Named::Named;
    // Work for the next update alone, run from inside the update phase.
    std::function<void()> once;
    void OnUpdate() override {
        Note("update");
        // The function is moved out and the member cleared before the call, since a moved-from
        // std::function may still hold something. The work thus runs once and may itself set new
        // work.
        if (auto f = std::move(once)) {
            once = nullptr;
            f();
        }
    }
};

struct PhaseCase {
    const char* name;
    bool driverFirst;  // the driver comes before x in the order
    bool xStartsEnabled;
    std::function<void(Both& x)> during;  // run from the driver's update
    // Expected log of the frame in which the change happens, and of the one after it.
    Lines thatFrame, nextFrame;
};

class PhaseOrder : public testing::TestWithParam<PhaseCase> {};

TEST_P(PhaseOrder, ChangesDuringAPhaseShowFromTheNextPhase) {
    const PhaseCase& k = GetParam();
    testing_support::TestWorld w;
    Lines log;
    engine::Object& o = w.scene.CreateObject("O");
    // Components are enabled in the order they are added, so adding the driver before or after x
    // decides which of them updates first.
    Driver* driver = k.driverFirst ? &o.AddComponent<Driver>(log, "driver") : nullptr;
    Both& x = o.AddComponent<Both>(log, "x");
    if (!driver) driver = &o.AddComponent<Driver>(log, "driver");
    o.AddComponent<LateOnly>(log, "l");
    // Done before any frame, so an x that starts disabled has not had its OnFirstFrame when the
    // driver enables it.
    x.SetEnabled(k.xStartsEnabled);
    // Gets the first-frame calls of the enabled components out of the way before logging counts.
    w.Step(2);
    // Captures by reference, which works because the step that calls it runs while k and x are in
    // scope.
    driver->once = [&] { k.during(x); };
    log.clear();
    w.Step();
    EXPECT_EQ(log, k.thatFrame);
    log.clear();
    w.Step();
    EXPECT_EQ(log, k.nextFrame);
}

// An x enabled for the first time gets no late update in that frame, since its OnFirstFrame has
// yet to run; the next frame starts with x.first. An x switched off ahead of its turn is skipped
// at once, although it was enabled when the phase began.
INSTANTIATE_TEST_SUITE_P(Changes, PhaseOrder,
                         testing::Values(PhaseCase{"EnabledStartsNextFrame",
                                                   true,
                                                   false,
                                                   [](Both& x) { x.SetEnabled(true); },
                                                   {"driver.update", "l.late"},
                                                   {"x.first", "driver.update", "x.update", "l.late",
                                                    "x.late"}},
                                         PhaseCase{"SwitchedOffAndOnLateUpdatesAtTheBack",
                                                   false,
                                                   true,
                                                   [](Both& x) {
                                                       // By now x has had its update for this frame. Going
                                                       // off and on puts it behind both others: the late
                                                       // phase that follows already runs l before x, and
                                                       // the next frame's updates run the driver before x.
                                                       x.SetEnabled(false);
                                                       x.SetEnabled(true);
                                                   },
                                                   {"x.update", "driver.update", "l.late", "x.late"},
                                                   {"driver.update", "x.update", "l.late", "x.late"}},
                                         PhaseCase{"SwitchedOffStopsAtOnce",
                                                   true,
                                                   true,
                                                   [](Both& x) { x.SetEnabled(false); },
                                                   {"driver.update", "l.late"},
                                                   {"driver.update", "l.late"}}),
                         [](const testing::TestParamInfo<PhaseCase>& info) { return info.param.name; });

}  // namespace
