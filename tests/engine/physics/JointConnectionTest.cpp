// A sync makes the constraints of joints that lack one, and has nothing to
// do while every joint has its own. Whatever leaves a joint without one, or
// brings a new joint, must see it connected at the next step once both of
// its bodies are there.
#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"

namespace physics_test {
namespace {

using engine::CharacterJoint;
using engine::Object;

// Two kinematic boxes, Upper and Lower, jointed and connected; a third box,
// Spare, with a body and no joint. The check is on `joint` after the act.
struct JointedPair {
    Object* upper;
    Object* lower;
    Object* spare;
    CharacterJoint* joint;  // Lower's, to Upper
};

class JointConnection;

struct ConnectCase {
    const char* name;
    // Returns the joint to check.
    std::function<CharacterJoint*(JointConnection&, JointedPair&)> act;
    bool connected;
};

class JointConnection : public PhysicsTest, public ::testing::WithParamInterface<ConnectCase> {
public:
    using PhysicsTest::Body;
    using PhysicsTest::Box;
    using PhysicsTest::w;
};

TEST_P(JointConnection, EveryJointWithBothBodiesGetsItsConstraint) {
    JointedPair p;
    p.upper = &Box("Upper", Vec3(0.f, 2.f, 0.f), Vec3(0.5f), Kind::Kinematic);
    p.lower = &Box("Lower", Vec3(0.f, 1.f, 0.f), Vec3(0.5f), Kind::Kinematic);
    p.spare = &Box("Spare", Vec3(3.f, 1.f, 0.f), Vec3(0.5f), Kind::Kinematic);
    p.joint = &p.lower->AddComponent<CharacterJoint>();
    p.joint->connectedBody = &Body(*p.upper);
    w.Step(3);
    ASSERT_TRUE(p.joint->IsConnected());

    CharacterJoint* checked = GetParam().act(*this, p);
    w.Step(1);
    EXPECT_EQ(checked->IsConnected(), GetParam().connected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JointConnection,
    ::testing::Values(
        ConnectCase{"NothingChanged", [](JointConnection&, JointedPair& p) { return p.joint; }, true},
        ConnectCase{"NewJointOnceAllAreConnected",
                    [](JointConnection& t, JointedPair& p) {
                        auto& j = p.spare->AddComponent<CharacterJoint>();
                        j.connectedBody = &t.Body(*p.upper);
                        return &j;
                    },
                    true},
        ConnectCase{"NewJointWithoutItsOtherBody",
                    [](JointConnection&, JointedPair& p) { return &p.spare->AddComponent<CharacterJoint>(); },
                    false},
        ConnectCase{"OtherBodyGivenLater",
                    [](JointConnection& t, JointedPair& p) {
                        auto& j = p.spare->AddComponent<CharacterJoint>();
                        t.w.Step(2);
                        j.connectedBody = &t.Body(*p.upper);
                        return &j;
                    },
                    true},
        ConnectCase{"OtherBodySwitchedOffAndOn",
                    [](JointConnection& t, JointedPair& p) {
                        t.Body(*p.upper).SetEnabled(false);
                        t.w.Step(2);
                        t.Body(*p.upper).SetEnabled(true);
                        return p.joint;
                    },
                    true},
        ConnectCase{"JointSwitchedOffAndOn",
                    [](JointConnection& t, JointedPair& p) {
                        p.joint->SetEnabled(false);
                        t.w.Step(2);
                        p.joint->SetEnabled(true);
                        return p.joint;
                    },
                    true},
        ConnectCase{"BodyGainsAPartOffCentre",
                    [](JointConnection& t, JointedPair& p) {
                        // Its centre of mass moves: the constraint is made anew.
                        t.Box("Weight", Vec3(1.f, 1.f, 0.f), Vec3(0.5f), Kind::Static, false, p.lower);
                        return p.joint;
                    },
                    true},
        ConnectCase{"OtherBodyReplaced",
                    [](JointConnection& t, JointedPair& p) {
                        t.w.scene.Destroy(*p.upper);
                        t.w.Step(2);
                        p.joint->connectedBody = &t.Body(*p.spare);
                        return p.joint;
                    },
                    true},
        ConnectCase{"ConnectedJointRemovedWhileAnotherWaits",
                    [](JointConnection& t, JointedPair& p) {
                        auto& waiting = p.spare->AddComponent<CharacterJoint>();
                        t.w.Step(2);
                        t.w.scene.Destroy(*p.joint);
                        t.w.Step(2);
                        waiting.connectedBody = &t.Body(*p.lower);
                        return &waiting;
                    },
                    true}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace physics_test
