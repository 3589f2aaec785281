// How the rig moves between poses and what it leaves alone: changes blend
// without a jump, a switched-off animator holds the pose, a bone under
// physics (or gone) is not written, and a shot kicks the aim.
#include <algorithm>
#include <functional>

#include "PoseRigWorld.h"

namespace anim_test {
namespace {

using engine::WeaponGrip;

// At 60 frames a second no bone may turn further than this in one frame, nor
// the pelvis move further than kMaxShift. The fastest move of a settled pose
// (the melee strike) stays under it; a snap between poses does not.
constexpr float kMaxTurn = 30.f;    // degrees
constexpr float kMaxShift = 0.02f;  // metres

TEST_F(PoseRigWorld, PoseChangesBlendWithoutAJump) {
    struct Change {
        int afterFrames;  // since the previous change
        std::vector<const char*> flags;
        WeaponGrip grip;
    };
    struct Case {
        const char* what;
        std::vector<const char*> start;
        WeaponGrip startGrip;
        std::vector<Change> changes;
        int settleFrames = kFps / 2;  // in the start pose, before the first change
    };
    const Case cases[] = {
        {"idle, then picked up", {}, WeaponGrip::Melee, {{0, {"IsGrabbed"}, WeaponGrip::Melee}}},
        {"put down again", {"IsGrabbed"}, WeaponGrip::Melee, {{0, {}, WeaponGrip::Melee}}},
        {"running into a fire fight",
         {"IsRunning"},
         WeaponGrip::Firearm,
         {{0, {"IsRunning", "IsFight"}, WeaponGrip::Firearm}}},
        {"from aiming to the final dance",
         {"IsFight"},
         WeaponGrip::Firearm,
         {{0, {"IsFight", "IsFinalDance"}, WeaponGrip::Firearm}}},
        // Swapped at the top of the wind-up, the arm furthest from the aim.
        {"a firearm equipped mid swing",
         {"IsFight"},
         WeaponGrip::Melee,
         {{0, {"IsFight"}, WeaponGrip::Firearm}},
         24},
        {"picked up while running and dropped again mid blend",
         {"IsRunning"},
         WeaponGrip::Melee,
         {{0, {"IsRunning", "IsGrabbed"}, WeaponGrip::Melee}, {3, {"IsRunning"}, WeaponGrip::Melee}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Character ch = Make("Soldier");
        ch.rig->weaponGrip = c.startGrip;
        ch.Show(c.start);
        w.Step(c.settleFrames);
        const Snapshot before = Take(ch);
        Snapshot last = before;
        float worstTurn = 0.f, worstShift = 0.f, span = 0.f;
        auto watch = [&](int frames) {
            for (const Snapshot& s : Record(ch, frames)) {
                worstTurn = std::max(worstTurn, LargestTurn(last, s));
                worstShift = std::max(worstShift, glm::length(s.position[0] - last.position[0]));
                span = std::max(span, LargestTurn(before, s));
                last = s;
            }
        };
        for (const Change& change : c.changes) {
            watch(change.afterFrames);
            ch.rig->weaponGrip = change.grip;
            ch.Show(change.flags);
        }
        watch(kFps / 2);
        EXPECT_LT(worstTurn, kMaxTurn);
        EXPECT_LT(worstShift, kMaxShift);
        if (c.changes.size() == 1) {
            EXPECT_GT(span, 2.f * kMaxTurn) << "a snap would have jumped";
        }
        w.scene.Destroy(*ch.body);
        w.Step();
    }
}

// Off by its own flag: nothing is written, not even the same pose again, and
// flags changed meanwhile show (blended) once it is back on.
TEST_F(PoseRigWorld, SwitchedOffAnimatorHoldsThePose) {
    Character ch = Make("Soldier");
    ch.Show({"IsRunning"});
    w.Step(20);
    ch.animator->SetEnabled(false);
    const Snapshot held = Take(ch);
    std::array<std::uint64_t, engine::kPoseRoleCount> stamps{};
    for (std::size_t i = 0; i < stamps.size(); ++i) stamps[i] = ch.bones[i]->PoseStamp();

    w.Step(10);
    ch.Show({"IsGrabbed"});
    ch.rig->Recoil();
    w.Step(30);
    EXPECT_EQ(LargestTurn(held, Take(ch)), 0.f);
    for (std::size_t i = 0; i < stamps.size(); ++i) EXPECT_EQ(ch.bones[i]->PoseStamp(), stamps[i]) << i;

    ch.animator->SetEnabled(true);
    Snapshot last = held;
    float worstTurn = 0.f;
    for (const Snapshot& s : Record(ch, kFps / 2)) {
        worstTurn = std::max(worstTurn, LargestTurn(last, s));
        last = s;
    }
    EXPECT_LT(worstTurn, kMaxTurn) << "carries on from the held pose";
    EXPECT_GT(Pointing(last, PoseRole::ArmL).y, 0.7f) << "grabbed: arms up";
}

// A limp leg (its body dynamic) belongs to physics, and a removed head is
// simply gone: the rig writes neither and keeps animating the rest.
TEST_F(PoseRigWorld, BonesUnderPhysicsOrRemovedAreLeftAlone) {
    Character ch = Make("Soldier");
    Object& leg = ch.Bone(PoseRole::LegL);
    leg.GetComponent<engine::RigidBody>()->SetKinematic(false);
    leg.SetLocalEuler({30.f, 0.f, 0.f});  // where the ragdoll left it
    const Quat limp = leg.LocalRotation();
    const std::uint64_t stamp = leg.PoseStamp();
    w.scene.Destroy(ch.Bone(PoseRole::Head));
    ch.Show({"IsRunning"});

    const std::vector<Snapshot> run = Record(ch, kFps);
    EXPECT_EQ(leg.PoseStamp(), stamp);
    EXPECT_EQ(leg.LocalRotation(), limp);
    float lo = 1e9f, hi = -1e9f;
    for (const Snapshot& s : run) {
        lo = std::min(lo, Swing(s, PoseRole::LegR));
        hi = std::max(hi, Swing(s, PoseRole::LegR));
    }
    EXPECT_GT(hi - lo, 50.f) << "the other leg still runs";
}

// A shot kicks the aiming arms up for a moment and they settle back; a melee
// grip has no aim to kick.
TEST_F(PoseRigWorld, RecoilKicksTheAimOnlyWithAFirearm) {
    for (WeaponGrip grip : {WeaponGrip::Firearm, WeaponGrip::Melee}) {
        SCOPED_TRACE(grip == WeaponGrip::Firearm ? "firearm" : "melee");
        const Character shooter = Make("Shooter", 0.f), twin = Make("Twin", 2.f);
        for (const Character* ch : {&shooter, &twin}) {
            ch->rig->weaponGrip = grip;
            ch->Show({"IsFight"});
        }
        w.Step(kFps / 2);
        shooter.rig->Recoil();
        float kick = 0.f, worstTurn = 0.f;
        Snapshot last = Take(shooter);
        for (int frame = 0; frame < kFps / 5; ++frame) {
            w.Step();
            const Snapshot s = Take(shooter);
            kick = std::max(kick, Swing(s, PoseRole::ArmR) - Swing(Take(twin), PoseRole::ArmR));
            worstTurn = std::max(worstTurn, LargestTurn(last, s));
            last = s;
        }
        w.Step(kFps / 2);
        const float after = LargestTurn(Take(shooter), Take(twin));
        if (grip == WeaponGrip::Firearm) {
            EXPECT_GT(kick, 6.f) << "the muzzle climbs";
            EXPECT_LT(worstTurn, kMaxTurn);
            EXPECT_LT(after, 0.5f) << "and comes back to the aim";
        } else {
            EXPECT_EQ(kick, 0.f);
            EXPECT_EQ(after, 0.f);
        }
        for (const Character* ch : {&shooter, &twin}) w.scene.Destroy(*ch->body);
        w.Step();
    }
}

}  // namespace
}  // namespace anim_test
