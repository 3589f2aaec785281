// The rig looks up each bone's body once and keeps it while the bone's
// components stay as they are; a body added, removed or switched between
// kinematic and dynamic after the rig has been animating is seen at once.
#include <functional>

#include "PoseRigWorld.h"

namespace anim_test {
namespace {

using Act = std::function<void(engine::Scene&, Object& leg)>;

void MakeDynamic(engine::Scene&, Object& leg) {
    leg.GetComponent<engine::RigidBody>()->SetKinematic(false);
}
void MakeKinematic(engine::Scene&, Object& leg) {
    leg.GetComponent<engine::RigidBody>()->SetKinematic(true);
}
void RemoveBody(engine::Scene& scene, Object& leg) {
    scene.Destroy(*leg.GetComponent<engine::RigidBody>());
}
void AddDynamicBody(engine::Scene&, Object& leg) {
    leg.AddComponent<engine::RigidBody>().SetKinematic(false);
}
void Nothing(engine::Scene&, Object&) {}

struct BodyCase {
    const char* name;
    Act before;  // while the character is built, before any frame
    Act after;   // once the rig has animated a while
    bool written;
};

class PoseRigBodies : public PoseRigWorld, public testing::WithParamInterface<BodyCase> {};

TEST_P(PoseRigBodies, AChangedBodyIsSeenAtOnce) {
    Character ch = Make("Soldier");
    Object& leg = ch.Bone(PoseRole::LegL);
    GetParam().before(w.scene, leg);
    ch.Show({"IsRunning"});
    w.Step(10);
    GetParam().after(w.scene, leg);
    w.Step();  // a removal is carried out at the end of this frame
    const std::uint64_t stamp = leg.PoseStamp();
    w.Step(20);
    EXPECT_EQ(leg.PoseStamp() != stamp, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Changes, PoseRigBodies,
                         testing::Values(BodyCase{"Unchanged", Nothing, Nothing, true},
                                         BodyCase{"MadeDynamic", Nothing, MakeDynamic, false},
                                         BodyCase{"MadeKinematic", MakeDynamic, MakeKinematic, true},
                                         BodyCase{"DynamicBodyRemoved", MakeDynamic, RemoveBody, true},
                                         BodyCase{"DynamicBodyAdded", RemoveBody, AddDynamicBody, false}),
                         [](const testing::TestParamInfo<BodyCase>& info) { return info.param.name; });

}  // namespace
}  // namespace anim_test
