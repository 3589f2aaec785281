// The scene stops calling a component's OnUpdate / OnLateUpdate when its
// class keeps the base's; overrides, inherited ones included, keep being
// called every frame in enable order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "support/TestWorld.h"

namespace {

using Lines = std::vector<std::string>;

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
class UpdatesByInheritance : public Updates {
public:
    using Updates::Updates;
};
class LateOnly : public Named {
public:
    using Named::Named;
    void OnLateUpdate() override { Note("late"); }
};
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
    EXPECT_EQ(log, (Lines{"inherited.update", "updates.update", "late.late", "inherited.update",
                          "updates.update", "late.late"}));

    // Disabled and enabled again, a component goes to the back of the order.
    o.GetComponent<UpdatesByInheritance>()->SetEnabled(false);
    o.GetComponent<UpdatesByInheritance>()->SetEnabled(true);
    log.clear();
    w.Step(1);
    EXPECT_EQ(log, (Lines{"updates.update", "inherited.update", "late.late"}));
}

}  // namespace
