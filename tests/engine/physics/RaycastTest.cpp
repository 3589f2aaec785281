/*
 * Checks ray casts and sphere overlaps against colliders placed so that each expected distance can
 * be worked out by hand. The lane tests share one row of objects, built afresh before each test,
 * and read the nearest hit back as an object name; the shape and overlap tests place their own
 * objects. World casts pick among colliders by layer mask and distance, while a cast on a single
 * collider takes no mask. Several tests move or switch objects and cast again without a step in
 * between, so the queries have to reflect the scene as it is at the call.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace physics_test {
namespace {

using engine::LayerMask;
using engine::Object;
using engine::PhysicsLayers;
using engine::Ray;
using engine::RaycastHit;

// A lane along +z from the origin: a trigger on layer Bonus at z = 3, an enemy
// box at z = 6, a sphere on IgnoreRaycast at z = 9, a wall at z = 12.
class PhysicsRaycastTest : public PhysicsTest {
protected:
    // The cubes are one unit wide, so their near faces lie at z = 2.5, 5.5 and 11.5, and the
    // sphere's surface starts at 8.5. The distances expected in the tests follow from these;
    // moving or resizing anything here changes them.
    void SetUp() override {
        Lane("Bonus", 3.f, PhysicsLayers::kBonus, true);
        Lane("Enemy", 6.f, PhysicsLayers::kEnemy, false);
        Object& ignored = Sphere("Ignored", Vec3(0.f, 0.f, 9.f), 0.5f, Kind::Static);
        ignored.SetLayer(PhysicsLayers::kIgnoreRaycast);
        Lane("Wall", 12.f, PhysicsLayers::kDefault, false);
    }
    void Lane(const char* name, float z, int layer, bool trigger) {
        Box(name, Vec3(0.f, 0.f, z), Vec3(1.f), Kind::Static, trigger).SetLayer(layer);
    }
    // A miss comes back as "-", so one column of a table can expect hits and misses alike. The hit
    // is read only after the cast has returned true.
    std::string FirstHit(const Ray& ray, float maxDistance, LayerMask mask) {
        RaycastHit hit;
        return physics.Raycast(ray, hit, maxDistance, mask) ? hit.object->Name() : "-";
    }
};

TEST_F(PhysicsRaycastTest, NearestHitHonoursMaskDistanceAndStartInside) {
    const LayerMask all = PhysicsLayers::kEverything;
    const LayerMask def = PhysicsLayers::kDefaultRaycastLayers;
    struct Case {
        const char* what;
        Vec3 origin;
        float maxDistance;
        LayerMask mask;
        const char* expected;
    };
    // From the origin Bonus is 2.5 away: a limit of 2.5 still reaches it, 2.4 does not. From z = 7
    // the ray is already past Enemy, whose far face is at 6.5, so the mask alone decides between
    // the sphere and Wall. From z = 3 and 3.5 it starts inside Bonus or on its far face, and the
    // answer must be the next collider.
    const Case cases[] = {
        {"triggers are hit", Vec3(0.f), 100.f, def, "Bonus"},
        {"mask skips a layer", Vec3(0.f), 100.f, def & ~PhysicsLayers::MaskOf(PhysicsLayers::kBonus),
         "Enemy"},
        {"mask by names", Vec3(0.f), 100.f, PhysicsLayers::GetMask({"Default"}), "Wall"},
        {"default mask skips IgnoreRaycast", Vec3(0.f, 0.f, 7.f), 100.f, def, "Wall"},
        {"full mask sees IgnoreRaycast", Vec3(0.f, 0.f, 7.f), 100.f, all, "Ignored"},
        {"within max distance", Vec3(0.f), 2.5f, def, "Bonus"},
        {"beyond max distance", Vec3(0.f), 2.4f, def, "-"},
        {"starting inside skips that collider", Vec3(0.f, 0.f, 3.f), 100.f, def, "Enemy"},
        {"starting on its far face", Vec3(0.f, 0.f, 3.5f), 100.f, def, "Enemy"},
        {"empty mask", Vec3(0.f), 100.f, PhysicsLayers::kNothing, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FirstHit(Ray{c.origin, Vec3(0.f, 0.f, 1.f)}, c.maxDistance, c.mask), c.expected);
    }
}

TEST_F(PhysicsRaycastTest, HitDescribesTheSurface) {
    RaycastHit hit;
    // Unnormalised direction: distances are still world units.
    ASSERT_TRUE(physics.Raycast(Vec3(0.f, 0.2f, 0.f), Vec3(0.f, 0.f, 5.f), 100.f,
                                PhysicsLayers::kDefaultRaycastLayers, hit));
    // The direction is 5 long; a distance counted in its lengths would come out as 0.5.
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    // The ray runs 0.2 above the lane's axis, so a point taken from the middle of the face would
    // not match.
    EXPECT_NEAR(glm::length(hit.point - Vec3(0.f, 0.2f, 2.5f)), 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(hit.normal - Vec3(0.f, 0.f, -1.f)), 0.f, 1e-5f);
    EXPECT_FALSE(hit.rigidbody);

    // The names are compared as a list, so nearest first is part of what is expected.
    const auto all =
        physics.RaycastAll(Ray{Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, 100.f, PhysicsLayers::kEverything);
    std::vector<std::string> names;
    for (const auto& h : all) names.push_back(h.object->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Bonus", "Enemy", "Ignored", "Wall"}));
    // The sphere's near surface: 9 - 0.5.
    EXPECT_FLOAT_EQ(all[2].distance, 8.5f);
}

TEST_F(PhysicsRaycastTest, DisabledCollidersAreNotHit) {
    Object& bonus = *w.scene.FindObject("Bonus");
    bonus.GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(FirstHit(Ray{Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, 100.f, PhysicsLayers::kDefaultRaycastLayers),
              "Enemy");
    // Here the whole object goes inactive, not just its collider component; the cast must skip it
    // just the same.
    w.scene.FindObject("Enemy")->SetActive(false);
    EXPECT_EQ(FirstHit(Ray{Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, 100.f, PhysicsLayers::kDefaultRaycastLayers),
              "Wall");
    bonus.GetComponent<engine::BoxCollider>()->SetEnabled(true);
    EXPECT_EQ(FirstHit(Ray{Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, 100.f, PhysicsLayers::kDefaultRaycastLayers),
              "Bonus");
}

TEST_F(PhysicsRaycastTest, SeesObjectsWhereTheyAreNowBeforeAnyStep) {
    Object& enemy = *w.scene.FindObject("Enemy");
    Object& unit = Sphere("Unit", Vec3(0.f, 0.f, 40.f), 0.5f, Kind::Kinematic);
    // The step runs with Unit at z = 40, behind Wall. A cast answered from that old place would
    // return Bonus for the first ray below.
    w.Step(1);
    unit.SetPosition(Vec3(0.f, 0.f, 1.f));  // this frame, no step since
    enemy.SetPosition(Vec3(0.f, 5.f, 6.f));
    EXPECT_EQ(FirstHit(Ray{Vec3(0.f), Vec3(0.f, 0.f, 1.f)}, 100.f, PhysicsLayers::kDefaultRaycastLayers),
              "Unit");
    // At y = 5 the ray passes well above the rest of the lane, so only Enemy's new place can give
    // a hit.
    EXPECT_EQ(
        FirstHit(Ray{Vec3(0.f, 5.f, 0.f), Vec3(0.f, 0.f, 1.f)}, 100.f, PhysicsLayers::kDefaultRaycastLayers),
        "Enemy");
}

TEST_F(PhysicsTest, RayAgainstOneColliderByShape) {
    // Each shape rotated and scaled; rays straight down from above the
    // centre, from the side, and from inside.
    Object& box = Box("Box", Vec3(0.f), Vec3(1.f, 2.f, 1.f), Kind::Static);
    // The box is now 2 x 2 x 1: its top is at y = 1 and its left face at x = -1, each 4 from where
    // its ray starts.
    box.SetLocalScale(Vec3(2.f, 1.f, 1.f));
    Object& ball = Sphere("Ball", Vec3(10.f, 0.f, 0.f), 0.5f, Kind::Static);
    // The sphere stays round under uneven scale and takes the largest factor: radius 0.5 x 3 =
    // 1.5, so the ray from y = 5 travels 3.5.
    ball.SetLocalScale(Vec3(1.f, 3.f, 1.f));
    Object& pill = Make("Pill", Vec3(20.f, 0.f, 0.f), Kind::Static);
    pill.AddComponent<engine::CapsuleCollider>(0.5f, 3.f, engine::CapsuleCollider::Direction::X)
        .SetTrigger(true);
    pill.SetEuler(Vec3(0.f, 0.f, 90.f));  // its x axis now points up
    // The centre is given in the object's own frame, so after the turn it lifts the capsule by 1.
    // It then spans y = -0.5 to 2.5 around x = 20, with straight sides from y = 0 to 2.
    pill.GetComponent<engine::Collider>()->SetCenter(Vec3(1.f, 0.f, 0.f));

    struct Case {
        Object* target;
        Vec3 origin, direction;
        float maxDistance;
        bool hits;
        float distance;
    };
    const Case cases[] = {
        {&box, Vec3(0.f, 5.f, 0.f), Vec3(0.f, -1.f, 0.f), 10.f, true, 4.f},
        {&box, Vec3(-5.f, 0.f, 0.f), Vec3(1.f, 0.f, 0.f), 10.f, true, 4.f},     // scaled to 2 wide
        {&box, Vec3(0.f, 0.5f, 0.f), Vec3(0.f, 1.f, 0.f), 10.f, false, 0.f},    // from inside
        {&box, Vec3(0.f, 5.f, 0.f), Vec3(0.f, -1.f, 0.f), 3.9f, false, 0.f},    // too short
        {&ball, Vec3(10.f, 5.f, 0.f), Vec3(0.f, -1.f, 0.f), 10.f, true, 3.5f},  // radius x3
        {&ball, Vec3(10.f, 5.f, 0.f), Vec3(0.f, 1.f, 0.f), 10.f, false, 0.f},   // pointing away
        {&pill, Vec3(20.f, 5.f, 0.f), Vec3(0.f, -1.f, 0.f), 10.f, true, 2.5f},  // top tip at y = 2.5
        {&pill, Vec3(17.f, 0.5f, 0.f), Vec3(1.f, 0.f, 0.f), 10.f, true, 2.5f},  // side wall
        {&pill, Vec3(17.f, -1.f, 0.f), Vec3(1.f, 0.f, 0.f), 10.f, false, 0.f},  // below the bottom tip
        {&pill, Vec3(20.f, 2.f, 0.f), Vec3(0.f, 1.f, 0.f), 10.f, false, 0.f},   // inside the top cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target->Name() + " from " + std::to_string(c.origin.x) + "," +
                     std::to_string(c.origin.y));
        engine::Collider& collider = *c.target->GetComponent<engine::Collider>();
        RaycastHit hit;
        ASSERT_EQ(collider.Raycast(Ray{c.origin, c.direction}, hit, c.maxDistance), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_EQ(hit.collider.Get(), &collider);
        // The rays that hit all meet the surface head-on, which makes the normal the exact reverse
        // of the direction. A slanting ray added to the table would fail here.
        EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(c.direction)), -1.f, 1e-4f);
        // The world cast finds the same point: both see the same shape.
        RaycastHit world;
        // The shapes stand 10 apart, so nothing else lies between a ray's start and its target.
        ASSERT_TRUE(physics.Raycast(Ray{c.origin, c.direction}, world, c.maxDistance));
        EXPECT_EQ(world.collider.Get(), &collider);
        EXPECT_NEAR(world.distance, hit.distance, 1e-5f);
    }
    // Any layer, but not while disabled.
    box.SetLayer(PhysicsLayers::kIgnoreRaycast);
    RaycastHit hit;
    EXPECT_TRUE(box.GetComponent<engine::Collider>()->Raycast(Ray{Vec3(0.f, 5.f, 0.f), Vec3(0.f, -1.f, 0.f)},
                                                              hit, 10.f));
    box.GetComponent<engine::Collider>()->SetEnabled(false);
    EXPECT_FALSE(box.GetComponent<engine::Collider>()->Raycast(Ray{Vec3(0.f, 5.f, 0.f), Vec3(0.f, -1.f, 0.f)},
                                                               hit, 10.f));
}

TEST_F(PhysicsTest, OverlapSphereFindsTouchingColliders) {
    Box("Near", Vec3(1.4f, 0.f, 0.f), Vec3(1.f), Kind::Static);  // face at 0.9
    Sphere("Far", Vec3(0.f, 0.f, 3.f), 0.5f, Kind::Static);      // surface at 2.5
    Box("Zone", Vec3(0.f), Vec3(10.f), Kind::Static, true);      // holds the centre
    // Spans x = -1.5 to -0.5, so it does touch the sphere; only the default mask keeps it out of
    // the first result, and the full mask brings the count to three.
    Box("Hidden", Vec3(-1.f, 0.f, 0.f), Vec3(1.f), Kind::Static).SetLayer(PhysicsLayers::kIgnoreRaycast);
    std::vector<std::string> names;
    for (engine::Collider* c : physics.OverlapSphere(Vec3(0.f), 1.f)) names.push_back(c->GetObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Near", "Zone"}));
    EXPECT_EQ(physics.OverlapSphere(Vec3(0.f), 1.f, PhysicsLayers::kEverything).size(), 3u);
}

}  // namespace
}  // namespace physics_test
