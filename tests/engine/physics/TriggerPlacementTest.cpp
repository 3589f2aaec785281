// A body's trigger is placed again only when what its placement is made of
// changed: its body's pose (written, swept, carried or fallen), its own place
// in the body, the body's centre of mass, the body it belongs to. Each of
// those must still bring it onto the slab, exactly once.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Object;

// A static slab at the origin; a kinematic unit three metres off, its
// trigger ball on a child object, Probe, at the unit's origin; a second
// kinematic body, Dock, standing at the slab's side. All rest before the act.
struct UnitOffSlab {
    Object* slab;
    Object* unit;
    Object* probe;
    Object* dock;
};

class TriggerPlacement;

struct PlaceCase {
    const char* name;
    std::function<void(TriggerPlacement&, UnitOffSlab&)> act;
    int entries;  // "Probe trigger Slab" lines expected
};

class TriggerPlacement : public PhysicsTest, public ::testing::WithParamInterface<PlaceCase> {
public:
    using PhysicsTest::Body;
    using PhysicsTest::Box;
    using PhysicsTest::w;
};

TEST_P(TriggerPlacement, FollowsWhatItIsPlacedFrom) {
    UnitOffSlab s;
    s.slab = &Box("Slab", Vec3(0.f), Vec3(1.f), Kind::Static);
    s.unit = &Make("Unit", Vec3(3.f, 0.f, 0.f), Kind::Kinematic);
    s.probe = &Sphere("Probe", Vec3(3.f, 0.f, 0.f), 0.5f, Kind::Static, true, s.unit);
    s.dock = &Make("Dock", Vec3(0.8f, 0.f, 0.f), Kind::Kinematic);
    Record(*s.probe);
    w.Step(10);
    ASSERT_TRUE(log.lines.empty());

    GetParam().act(*this, s);
    w.Step(60);
    EXPECT_EQ(log.Count("Probe trigger Slab"), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerPlacement,
    ::testing::Values(
        PlaceCase{"BodyWritten",
                  [](TriggerPlacement&, UnitOffSlab& s) { s.unit->SetPosition(Vec3(0.8f, 0.f, 0.f)); }, 1},
        PlaceCase{
            "BodySwept",
            [](TriggerPlacement& t, UnitOffSlab& s) { t.Body(*s.unit).MovePosition(Vec3(0.8f, 0.f, 0.f)); },
            1},
        PlaceCase{"BodyFallsThroughIt",
                  [](TriggerPlacement& t, UnitOffSlab& s) {
                      s.unit->SetPosition(Vec3(0.f, 3.f, 0.f));
                      t.w.Step(5);
                      t.Body(*s.unit).SetKinematic(false);
                  },
                  1},
        PlaceCase{"MovedWithinItsBody",
                  [](TriggerPlacement&, UnitOffSlab& s) { s.probe->SetLocalPosition(Vec3(-2.2f, 0.f, 0.f)); },
                  1},
        PlaceCase{"TurnedWithItsBody",
                  [](TriggerPlacement&, UnitOffSlab& s) {
                      s.probe->SetLocalPosition(Vec3(0.f, 0.f, -2.2f));
                      s.unit->SetRotation(engine::math::Euler(0.f, 90.f, 0.f));
                  },
                  1},
        PlaceCase{"BodyGainsASolidPartAndStays",
                  [](TriggerPlacement& t, UnitOffSlab& s) {
                      // The centre of mass moves, the objects do not.
                      t.Box("Weight", Vec3(4.f, 0.f, 0.f), Vec3(0.5f), Kind::Static, false, s.unit);
                  },
                  0},
        PlaceCase{"BodyGainsASolidPartThenMoves",
                  [](TriggerPlacement& t, UnitOffSlab& s) {
                      t.Box("Weight", Vec3(4.f, 0.f, 0.f), Vec3(0.5f), Kind::Static, false, s.unit);
                      t.w.Step(5);
                      s.unit->SetPosition(Vec3(0.8f, 0.f, 0.f));
                  },
                  1},
        PlaceCase{"HandedToABodyAtTheSlab",
                  [](TriggerPlacement&, UnitOffSlab& s) {
                      s.probe->SetParent(s.dock, false);
                      s.probe->SetLocalPosition(Vec3(0.f));
                  },
                  1},
        PlaceCase{"BodySwitchedOffMovedAndOn",
                  [](TriggerPlacement& t, UnitOffSlab& s) {
                      t.Body(*s.unit).SetEnabled(false);
                      t.w.Step(2);
                      s.unit->SetPosition(Vec3(0.8f, 0.f, 0.f));
                      t.w.Step(2);
                      t.Body(*s.unit).SetEnabled(true);
                  },
                  1},
        PlaceCase{"OntoItAndBackAndOntoItAgain",
                  [](TriggerPlacement& t, UnitOffSlab& s) {
                      s.unit->SetPosition(Vec3(0.8f, 0.f, 0.f));
                      t.w.Step(5);
                      s.unit->SetPosition(Vec3(3.f, 0.f, 0.f));
                      t.w.Step(5);
                      s.unit->SetPosition(Vec3(0.8f, 0.f, 0.f));
                  },
                  2}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace physics_test
