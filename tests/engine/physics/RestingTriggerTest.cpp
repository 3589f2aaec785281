// A trigger carried by a body rests once a step has tested it where it
// stands (its pairs with static or sleeping things are not tested again).
// Whatever then brings it and a collider together must still give one entry:
// a move of its own, of an ancestor, of the static side, a collider that
// appears or is switched on, a body settling into it.
#include "PhysicsFixture.h"

namespace physics_test {
namespace {

using engine::Object;

// A static slab at the origin; a kinematic unit with a trigger ball, held by
// a plain carrier object, three metres off. Both rest before the act.
struct Stand {
    Object* slab;
    Object* carrier;
    Object* unit;
};

class RestingTriggers;

struct RestCase {
    const char* name;
    std::function<void(RestingTriggers&, Stand&)> act;
    const char* entry;  // the line expected once on the unit's recorder
};

class RestingTriggers : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {
public:
    // The fixture's helpers, for the table's acts.
    using PhysicsTest::Box;
    using PhysicsTest::Sphere;
    using PhysicsTest::w;
};

TEST_P(RestingTriggers, WakeForWhateverBringsAColliderIn) {
    Stand s;
    s.slab = &Box("Slab", Vec3(0.f), Vec3(1.f), Kind::Static);
    s.carrier = &w.scene.CreateObject("Carrier");
    s.carrier->SetPosition(Vec3(3.f, 0.f, 0.f));
    s.unit = &Sphere("Unit", Vec3(3.f, 0.f, 0.f), 0.5f, Kind::Kinematic, true, s.carrier);
    Record(*s.unit);
    w.Step(10);
    ASSERT_TRUE(log.lines.empty());

    GetParam().act(*this, s);
    w.Step(60);
    EXPECT_EQ(log.Count(GetParam().entry), 1) << "one entry, no repeat while resting in touch";
    w.Step(240);  // long enough for a settled body to fall asleep
    EXPECT_EQ(log.Count(GetParam().entry), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RestingTriggers,
    ::testing::Values(
        RestCase{"MovedItself", [](RestingTriggers&, Stand& s) { s.unit->SetPosition(Vec3(0.8f, 0.f, 0.f)); },
                 "Unit trigger Slab"},
        RestCase{"MovedByItsParent",
                 [](RestingTriggers&, Stand& s) { s.carrier->SetPosition(Vec3(0.8f, 0.f, 0.f)); },
                 "Unit trigger Slab"},
        RestCase{"ReparentedInPlaceUnderTheSlab",
                 [](RestingTriggers&, Stand& s) {
                     s.unit->SetParent(s.slab, false);
                     s.unit->SetLocalPosition(Vec3(0.8f, 0.f, 0.f));
                 },
                 "Unit trigger Slab"},
        RestCase{"StaticSideMovedOntoIt",
                 [](RestingTriggers&, Stand& s) { s.slab->SetPosition(Vec3(2.2f, 0.f, 0.f)); },
                 "Unit trigger Slab"},
        RestCase{
            "StaticMadeUnderIt",
            [](RestingTriggers& t, Stand&) { t.Box("Late", Vec3(3.f, -0.6f, 0.f), Vec3(1.f), Kind::Static); },
            "Unit trigger Late"},
        RestCase{"StaticSwitchedOnUnderIt",
                 [](RestingTriggers& rt, Stand&) {
                     Object& late = rt.Box("Late", Vec3(3.f, -0.6f, 0.f), Vec3(1.f), Kind::Static);
                     late.GetComponent<engine::BoxCollider>()->SetEnabled(false);
                     rt.w.Step(5);
                     late.GetComponent<engine::BoxCollider>()->SetEnabled(true);
                 },
                 "Unit trigger Late"},
        RestCase{"BodySettlesIntoIt",
                 [](RestingTriggers& rt, Stand&) {
                     rt.Box("Floor", Vec3(3.f, -1.5f, 0.f), Vec3(4.f, 1.f, 4.f), Kind::Static);
                     rt.Sphere("Ball", Vec3(3.f, 1.f, 0.f), 0.3f, Kind::Dynamic);
                 },
                 "Unit trigger Ball"}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PhysicsTest, ARestingTriggerInTouchEntersAgainAfterLeaving) {
    Box("Slab", Vec3(0.f), Vec3(1.f), Kind::Static);
    Object& unit = Sphere("Unit", Vec3(0.8f, 0.f, 0.f), 0.5f, Kind::Kinematic, true);
    Record(unit);
    w.Step(30);
    EXPECT_EQ(log.Count("Unit trigger Slab"), 1);
    unit.SetPosition(Vec3(3.f, 0.f, 0.f));
    w.Step(30);
    unit.SetPosition(Vec3(0.8f, 0.f, 0.f));
    w.Step(30);
    EXPECT_EQ(log.Count("Unit trigger Slab"), 2);
}

}  // namespace
}  // namespace physics_test
