// Cell highlight while a unit is carried, its delayed reset, and the lift
// operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "game/board/LiftingLogic.h"
#include "support/BoardWorld.h"

using testing_support::BoardWorld;

namespace {
using Looks = std::vector<int>;
constexpr int F = -1;

struct Point {
    float x, z;
};
Point CellAt(int i) {
    return {static_cast<float>(i % 3 - 1) * 1.6f, static_cast<float>(i / 3 - 1) * 1.6f};
}
const Point kOffBoard{2.6f, 2.6f};

// Carries the picked unit along the path, one frame a point; the highlight
// follows a frame behind (it reads the unit's position in the generic drag,
// before the board drag moves it), so the last point is held one more frame.
void Carry(BoardWorld& w, const std::vector<Point>& path) {
    for (const Point& p : path) w.CarryTo(p.x, p.z);
    w.Step();
}
}  // namespace

TEST(Highlight, CellsShowWhereTheCarriedUnitCanGo) {
    struct Case {
        const char* name;
        std::vector<int> tiers;
        int from;
        std::vector<Point> path;
        Looks looks;
        int currentCell;
    };
    // Tier_2 units on cells 2 and 6 are merge partners of a carried Tier_2.
    const std::vector<int> partners{1, F, 1, F, F, F, 1, F, 0};
    const Case cases[] = {
        {"over an empty cell: look 1 under it, look 2 on the partners",
         partners,
         0,
         {CellAt(4)},
         {0, 0, 2, 0, 1, 0, 2, 0, 0},
         4},
        {"over a partner: look 2 and the current cell; the old cell back to 0",
         partners,
         0,
         {CellAt(4), CellAt(2)},
         {0, 0, 2, 0, 0, 0, 2, 0, 0},
         2},
        {"from one partner to another: the old one keeps look 2",
         partners,
         0,
         {CellAt(6), CellAt(2)},
         {0, 0, 2, 0, 0, 0, 2, 0, 0},
         2},
        {"over a unit of another tier: look 1", partners, 0, {CellAt(8)}, {0, 0, 2, 0, 0, 0, 2, 0, 1}, 8},
        {"off the board: the last cell stays current and lit",
         partners,
         0,
         {CellAt(4), kOffBoard},
         {0, 0, 2, 0, 1, 0, 2, 0, 0},
         4},
        {"a carried Tier_7 has no partners",
         {6, F, 6, F, F, F, 6},
         0,
         {CellAt(4)},
         {0, 0, 0, 0, 1, 0, 0, 0, 0},
         4},
        {"over a Tier_7 with a Tier_7: look 1", {6, F, 6}, 0, {CellAt(2)}, {0, 0, 1, 0, 0, 0, 0, 0, 0}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.Start(c.tiers);
        w.PressOn(c.from);
        Carry(w, c.path);
        EXPECT_EQ(w.CellLooks(), c.looks);
        EXPECT_EQ(w.CurrentCellIndex(), c.currentCell);
    }
}

TEST(Highlight, FindsTheCellUnderAUnitStandingOnItsTopFace) {
    // With no ground offset the carried unit's origin lies on the cell's top face.
    BoardWorld::Options o;
    o.groundOffset = 0.f;
    BoardWorld w(o);
    w.Start({0});
    w.PressOn(0);
    Carry(w, {CellAt(4)});
    EXPECT_EQ(w.CurrentCellIndex(), 4);
    EXPECT_EQ(w.CellLooks()[4], 1);
}

TEST(Highlight, ResetComesAFullDelayAfterTheReleaseSoTheDropStillSeesTheCell) {
    BoardWorld w;
    w.Start({1, F, 1});
    w.PressOn(0);
    Carry(w, {CellAt(4), kOffBoard});
    ASSERT_EQ(w.CurrentCellIndex(), 4);
    w.Release();
    // The drop of the release frame used cell 4 (the unit was off the board
    // and out of reach of everything).
    EXPECT_EQ(w.Occupants()[4], "u0");
    const double released = w.scene.GetTime().time;
    while (w.scene.GetTime().time - released < 0.04 - 1e-6) {
        EXPECT_NE(w.CellLooks(), (Looks(9, 0)))
            << "reset before its delay, at " << w.scene.GetTime().time - released;
        w.Step();
    }
    EXPECT_EQ(w.CellLooks(), (Looks(9, 0)));
    EXPECT_EQ(w.CurrentCellIndex(), -1);
}

TEST(Highlight, APickUpWithinTheResetDelayIsCarriedWithoutHighlight) {
    BoardWorld w;
    w.Start({1, F, 1, F, F, F, 0});
    w.PressOn(6);
    Carry(w, {CellAt(8)});
    w.Release();
    // The next press comes one frame later, inside the 0.04 s.
    w.PressOn(0);
    Carry(w, {CellAt(4), CellAt(4), CellAt(4), CellAt(4)});
    EXPECT_EQ(w.CellLooks(), (Looks(9, 0)));
    EXPECT_EQ(w.CurrentCellIndex(), -1);
    // The drop then rests on the search alone: cell 4 is in reach.
    w.Release();
    EXPECT_EQ(w.Occupants()[4], "u0");
}

TEST(Highlight, APendingResetIsDoneWhenTheBoardSwitchesOff) {
    BoardWorld w;
    w.Start({1, F, 1});
    w.PressOn(0);
    Carry(w, {CellAt(4)});
    w.Release();
    w.Levels().ChangeState(game::EnumLevelState::Running);
    w.Merge().MergeFeatureEnabler(true);
    EXPECT_EQ(w.CellLooks(), (Looks(9, 0)));
    EXPECT_EQ(w.CurrentCellIndex(), -1);
}

TEST(Lifting, LiftsABodyOnceAndLowersTheOther) {
    BoardWorld w;
    w.Start({0, 0});
    auto& lifting = w.Board().AddComponent<game::LiftingLogic>();
    game::CharacterRefs* a = w.UnitOn(0);
    game::CharacterRefs* b = w.UnitOn(1);
    engine::Object& bodyA = *a->characterBodyGO;
    // charactersLiftingHeight is 0.5 along the unit's up.
    lifting.LiftUp(&a->GetObject(), nullptr);
    lifting.LiftUp(&a->GetObject(), nullptr);
    EXPECT_EQ(bodyA.LocalPosition(), engine::Vec3(0.f, 0.5f, 0.f)) << "a lifted unit is not raised again";
    EXPECT_TRUE(a->isLifted);
    EXPECT_TRUE(a->animator->GetBool("IsGrabbed"));
    lifting.LiftUp(&b->GetObject(), &a->GetObject());
    EXPECT_TRUE(b->isLifted);
    EXPECT_FALSE(a->isLifted);
    EXPECT_FALSE(a->animator->GetBool("IsGrabbed"));
    EXPECT_EQ(bodyA.LocalPosition(), engine::Vec3(0.f, -1.f, 0.f));
    lifting.LiftUp(nullptr, &b->GetObject());
    EXPECT_TRUE(b->isLifted) << "no lifted unit: nothing at all";
}
