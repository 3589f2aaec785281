// A melee blow timed from outside: the swing's chop lands on the blow and
// the arm rests at the ready between blows instead of looping.
#include <gtest/gtest.h>

#include <algorithm>

#include "PoseRigWorld.h"

using anim_test::PoseRigWorld;
using anim_test::Snapshot;
using anim_test::Swing;
using engine::PoseRole;

TEST_F(PoseRigWorld, StrikeInTimesTheChopOnTheBlowAndHoldsTheReadyAround) {
    anim_test::Character c = Make("Fighter");
    c.rig->weaponGrip = engine::WeaponGrip::Melee;
    c.Show({"IsFight"});
    w.Step(30);  // blended into the fight pose
    c.rig->StrikeIn(1.f);
    const std::vector<Snapshot> t = Record(c, 3 * kFps);
    auto most = [&](float from, float to) {
        float m = -1e9f;
        for (int f = static_cast<int>(from * kFps); f < static_cast<int>(to * kFps); ++f)
            m = std::max(m, Swing(t[static_cast<std::size_t>(f)], PoseRole::ArmR));
        return m;
    };
    const float ready = Swing(t[0], PoseRole::ArmR);
    EXPECT_LT(most(0.f, 0.4f), ready + 5.f) << "no wind-up long before the blow";
    EXPECT_GT(most(0.45f, 1.f), ready + 90.f) << "wound up overhead just before it";
    // At the blow the arm is coming down through the ready.
    EXPECT_LT(Swing(t[static_cast<std::size_t>(kFps) - 1], PoseRole::ArmR), ready + 40.f);
    EXPECT_LT(most(1.5f, 3.f), ready + 5.f) << "no second swing without a second blow";
}
