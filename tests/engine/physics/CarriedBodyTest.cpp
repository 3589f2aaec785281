// What a body carries follows the hierarchy as it is now: a kinematic body
// or a bare collider moved under a falling body goes down with it (Bullet's
// copy placed where its object is carried), one moved out stays behind.
#include <functional>

#include "PhysicsFixture.h"

namespace physics_test {
namespace {

struct CarryCase {
    const char* name;
    bool ownBody;  // the rider has a kinematic body of its own, else it is a bare trigger
    bool startsOnTheFaller;
    bool movedAcross;  // after a few frames it changes parent: to the faller or away from it
    bool reachesTheFloor;
};

class CarriedBodies : public PhysicsTest, public testing::WithParamInterface<CarryCase> {};

TEST_P(CarriedBodies, FollowTheirParentsAsTheyAreNow) {
    const CarryCase& k = GetParam();
    Box("Floor", Vec3(0.f, -2.f, 0.f), Vec3(40.f, 1.f, 40.f), Kind::Static);
    engine::Object& holder = Make("Holder", Vec3(0.f, 2.f, 0.f), Kind::Static);
    engine::Object& faller = Sphere("Faller", Vec3(0.f, 2.f, 0.f), 0.2f, Kind::Dynamic);
    engine::Object* start = k.startsOnTheFaller ? &faller : &holder;
    engine::Object& rider =
        Sphere("Rider", Vec3(3.f, 2.f, 0.f), 0.6f, k.ownBody ? Kind::Kinematic : Kind::Static, true, start);
    Record(rider);
    w.Step(10);
    if (k.movedAcross) rider.SetParent(k.startsOnTheFaller ? &holder : &faller);
    w.Step(120);
    EXPECT_EQ(log.Count("Rider trigger Floor"), k.reachesTheFloor ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Parents, CarriedBodies,
                         testing::Values(CarryCase{"BodyCarriedThroughout", true, true, false, true},
                                         CarryCase{"BodyMovedOntoTheFaller", true, false, true, true},
                                         CarryCase{"BodyMovedOffTheFaller", true, true, true, false},
                                         CarryCase{"ColliderMovedOntoTheFaller", false, false, true, true},
                                         CarryCase{"ColliderMovedOffTheFaller", false, true, true, false},
                                         CarryCase{"ColliderLeftAlone", false, false, false, false}),
                         [](const testing::TestParamInfo<CarryCase>& info) { return info.param.name; });

}  // namespace
}  // namespace physics_test
