// The capsule-over-a-box short cut: where it applies, and that it finds the
// contact Bullet's general search finds; then through the physics world, a
// capsule that rests on the ground and one that slides off its edge.
#include "engine/physics/detail/BoxFaceAlgorithm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace {
using engine::detail::BoxFaceAlgorithm;

// A bare collision world of one box and one capsule; with shortCut the
// capsule-box pairs go through BoxFaceAlgorithm, else through Bullet's own.
struct BarePair {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    BoxFaceAlgorithm::Functions functions{config};
    btBoxShape boxShape;
    btCapsuleShape capsuleShape;
    btCollisionObject box, capsule;

    BarePair(bool shortCut, bool boxFirst, const btVector3& half, const btTransform& boxPose,
             const btTransform& capsulePose, bool boxMoves = false)
        : boxShape(half), capsuleShape(0.35f, 1.1f) {
        if (shortCut) BoxFaceAlgorithm::Register(dispatcher, functions);
        if (boxMoves) box.setCollisionFlags(box.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        box.setCollisionShape(&boxShape);
        box.setWorldTransform(boxPose);
        capsule.setCollisionShape(&capsuleShape);
        capsule.setWorldTransform(capsulePose);
        // The order decides which of the two is the manifold's first body.
        world.addCollisionObject(boxFirst ? &box : &capsule);
        world.addCollisionObject(boxFirst ? &capsule : &box);
    }
    ~BarePair() {
        world.removeCollisionObject(&capsule);
        world.removeCollisionObject(&box);
    }

    struct Contact {
        btScalar distance;
        btVector3 normalTowardCapsule, onCapsule, onBox;
    };
    // The deepest point after one detection pass, seen from the box.
    std::vector<Contact> Detect() {
        world.performDiscreteCollisionDetection();
        std::vector<Contact> out;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const bool boxIsA = m->getBody0() == &box;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                const btManifoldPoint& p = m->getContactPoint(k);
                // Bullet's normal points from the second body toward the first.
                const btVector3 n = boxIsA ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
                out.push_back({p.getDistance(), n, boxIsA ? p.getPositionWorldOnB() : p.getPositionWorldOnA(),
                               boxIsA ? p.getPositionWorldOnA() : p.getPositionWorldOnB()});
            }
        }
        return out;
    }
};

struct PoseCase {
    const char* name;
    btVector3 centre;  // the capsule's, in the box's frame (the box's top at y 0.25)
    btScalar tilt;     // radians about x: 0 upright, pi/2 lying along z
    bool shortCut;     // whether the short cut applies there
    bool lying = false;
};

const btVector3 kHalf(5, 0.25, 20);

btTransform BoxPose(bool turned) {
    // A box turned a little about y and lifted; the cases are in its frame.
    return turned ? btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(3, 1.5, -2))
                  : btTransform(btQuaternion::getIdentity(), btVector3(0, 0, 0));
}

btTransform CapsulePose(const btTransform& box, const PoseCase& c) {
    return box * btTransform(btQuaternion(btVector3(1, 0, 0), c.tilt), c.centre);
}

// Upright, the capsule's lowest point is 0.9 below its centre; lying, 0.35.
const std::vector<PoseCase> kCases = {
    {"UprightResting", {1, 1.15, 2}, 0, true},
    {"UprightSinking", {1, 1.13, 2}, 0, true},
    {"UprightJustAbove", {1, 1.16, 2}, 0, true},
    {"LyingResting", {-2, 0.6, 7}, 1.5707963f, true, true},
    {"LyingSunkIn", {-2, 0.55, 7}, 1.5707963f, true, true},
    {"TiltedSunkIn", {0, 1.0, 0}, 0.6f, true},
    {"OverTheSideEdge", {4.8, 1.15, 0}, 0, false},
    {"OverTheEndEdge", {0, 0.6, 19.7}, 1.5707963f, false, true},
    {"SunkBelowTheMiddle", {0, 0.2, 0}, 1.5707963f, false, true},
};

class BoxFace : public ::testing::TestWithParam<PoseCase> {};

TEST_P(BoxFace, AppliesOnlyOverTheTopFaceAndAgreesWithTheGeneralSearch) {
    const PoseCase& c = GetParam();
    for (const bool turned : {false, true}) {
        for (const bool boxFirst : {true, false}) {
            SCOPED_TRACE(std::string(turned ? "turned box" : "level box") + (boxFirst ? ", box first" : ""));
            const btTransform box = BoxPose(turned);
            BarePair fast(true, boxFirst, kHalf, box, CapsulePose(box, c));
            BarePair general(false, boxFirst, kHalf, box, CapsulePose(box, c));
            EXPECT_EQ(BoxFaceAlgorithm::OverTopFace(fast.capsuleShape, box.inverseTimes(CapsulePose(box, c)),
                                                    fast.boxShape),
                      c.shortCut);
            const auto a = fast.Detect();
            const auto b = general.Detect();
            ASSERT_EQ(a.size(), b.size());
            for (std::size_t i = 0; i < a.size(); ++i) {
                EXPECT_NEAR(a[i].distance, b[i].distance, 1e-3);
                EXPECT_LT((a[i].normalTowardCapsule - b[i].normalTowardCapsule).length(), 1e-3);
                // A capsule lying flat touches along a line, where either
                // search may pick any point; the points' heights agree.
                const btVector3 up = box.getBasis() * btVector3(0, 1, 0);
                EXPECT_NEAR(a[i].onCapsule.dot(up), b[i].onCapsule.dot(up), 2e-3);
                EXPECT_NEAR(a[i].onBox.dot(up), b[i].onBox.dot(up), 2e-3);
                if (!c.lying) {
                    EXPECT_LT((a[i].onCapsule - b[i].onCapsule).length(), 2e-3);
                    EXPECT_LT((a[i].onBox - b[i].onBox).length(), 2e-3);
                }
                // The normal points out of the box toward the capsule.
                EXPECT_GT(a[i].normalTowardCapsule.dot(box.getBasis() * btVector3(0, 1, 0)), 0.99f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Poses, BoxFace, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PoseCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(BoxFaceShortCut, LeavesABoxThatMovesToTheGeneralSearch) {
    // Resting on the top face of a box that is not static: Bullet's general
    // search, to the last bit.
    const btTransform box = BoxPose(true);
    const btTransform capsule = CapsulePose(box, kCases[1]);
    BarePair fast(true, true, kHalf, box, capsule, true);
    BarePair general(false, true, kHalf, box, capsule, true);
    const auto a = fast.Detect();
    const auto b = general.Detect();
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].distance, b[0].distance);
    EXPECT_EQ(a[0].onBox, b[0].onBox);
}

}  // namespace

namespace physics_test {

// A capsule dropped flat onto the ground comes to rest on it; one pushed
// along the ground past its end falls over the edge and keeps falling.
TEST_F(PhysicsTest, ACapsuleRestsOnTheGroundAndSlidesOffItsEdge) {
    engine::Object& g = Box("Ground", Vec3(0.f, -0.5f, 0.f), Vec3(6.f, 1.f, 6.f), Kind::Static);
    g.SetLayer(engine::PhysicsLayers::kGround);
    engine::Object& lying = Make("Lying", Vec3(0.f, 1.f, 0.f), Kind::Dynamic);
    lying.AddComponent<engine::CapsuleCollider>(0.2f, 1.2f, engine::CapsuleCollider::Direction::Z);
    engine::Object& sliding = Make("Sliding", Vec3(2.f, 0.2f, 0.f), Kind::Dynamic);
    sliding.AddComponent<engine::CapsuleCollider>(0.2f, 1.2f, engine::CapsuleCollider::Direction::Z);
    w.Step(150);
    EXPECT_NEAR(lying.Position().y, 0.2f, 0.01f);
    EXPECT_NEAR(sliding.Position().y, 0.2f, 0.01f);
    EXPECT_TRUE(Body(lying).IsSleeping());

    // Sideways toward the ground's end at x 3, fast enough to leave it.
    Body(sliding).SetVelocity(Vec3(4.f, 0.f, 0.f));
    w.Step(60);
    EXPECT_GT(sliding.Position().x, 3.f);
    EXPECT_LT(sliding.Position().y, -1.f);
    EXPECT_NEAR(lying.Position().y, 0.2f, 0.01f);
}

// A body that has come to rest falls asleep after a second of rest, not before.
TEST_F(PhysicsTest, ABodyAtRestFallsAsleepAfterASecond) {
    Ground();
    engine::Object& box = Box("Box", Vec3(0.f, 0.25f, 0.f), Vec3(0.5f), Kind::Dynamic);
    int frames = 0;
    while (!Body(box).IsSleeping() && frames < 600) {
        w.Step();
        ++frames;
    }
    // Set down at rest: asleep once a second of steps has passed.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 66);
}

}  // namespace physics_test
