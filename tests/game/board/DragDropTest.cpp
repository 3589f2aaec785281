// Pick-up, carry and drop of a unit through the real pointer path.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EventTape.h"
#include "engine/anim/Animator.h"
#include "support/BoardWorld.h"

using board_test::EventTape;
using testing_support::BoardWorld;

namespace {
using Names = std::vector<std::string>;
constexpr int F = -1;  // a free cell

struct Point {
    float x, z;
};
// Cell i's board position.
Point CellAt(int i) {
    return {static_cast<float>(i % 3 - 1) * 1.6f, static_cast<float>(i / 3 - 1) * 1.6f};
}
}  // namespace

TEST(Carry, UnitFollowsTheDragPointWithinTheBoundsAtItsOwnHeight) {
    // verticalBounds limit x to [-2.6, 2.6]; horizontalBounds limit the drag
    // point's z to [-2.6, 1.6], and the unit stands 1 further along +z.
    struct Case {
        const char* name;
        engine::Vec3 dragPoint;  // on the drag plane
        engine::Vec3 unit;
    };
    const Case cases[] = {
        {"inside", {0.5f, 0.f, -0.5f}, {0.5f, BoardWorld::kGroundOffset, 0.5f}},
        {"beyond +x", {3.0f, 0.f, 0.f}, {2.6f, BoardWorld::kGroundOffset, 1.f}},
        {"beyond -x", {-3.0f, 0.f, 0.f}, {-2.6f, BoardWorld::kGroundOffset, 1.f}},
        {"beyond +z: the bound plus 1", {0.f, 0.f, 3.f}, {0.f, BoardWorld::kGroundOffset, 2.6f}},
        {"beyond -z: the bound plus 1", {0.f, 0.f, -4.f}, {0.f, BoardWorld::kGroundOffset, -1.6f}},
        {"beyond a corner", {-3.f, 0.f, 2.5f}, {-2.6f, BoardWorld::kGroundOffset, 2.6f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.Start({0});
        engine::Object& unit = w.UnitOn(0)->GetObject();
        w.PressOn(0);
        w.MoveTo(w.ScreenOf(c.dragPoint));
        const engine::Vec3 at = unit.Position();
        EXPECT_NEAR(at.x, c.unit.x, 1e-4f);
        EXPECT_FLOAT_EQ(at.y, c.unit.y) << "the unit keeps its height";
        EXPECT_NEAR(at.z, c.unit.z, 1e-4f);
    }
}

TEST(Carry, GrabFlagsAreSetWhileCarriedAndClearedOnTheDrop) {
    BoardWorld w;
    w.Start({0});
    game::CharacterRefs* unit = w.UnitOn(0);
    w.PressOn(0);
    EXPECT_TRUE(unit->isLifted);
    EXPECT_TRUE(unit->animator->GetBool("IsGrabbed"));
    w.CarryTo(CellAt(4).x, CellAt(4).z);
    w.Release();
    EXPECT_FALSE(unit->isLifted);
    EXPECT_FALSE(unit->animator->GetBool("IsGrabbed"));
}

TEST(Drop, OutcomeFollowsTheSearchAndTheHighlightedCell) {
    // The drop reach is 1.0 and cells are 1.6 apart, so a drop over a cell
    // finds that cell (and its unit) alone, and one in the gap between two
    // cells finds both. Units are named after the cell they started on and
    // the roster is in cell order; a merge result is named after its tier.
    struct Case {
        const char* name;
        std::vector<int> tiers;   // tier value per cell, F for free
        int from;                 // the cell of the unit picked up
        std::vector<Point> path;  // where the carried unit stands, one frame each
        Names board;              // who is registered on each cell afterwards
    };
    const Point gap34{-0.8f, 0.f}, gap45{0.8f, 0.f}, offBoard{2.6f, 2.6f}, topLeftOff{-1.6f, 2.6f};
    const Case cases[] = {
        {"on a free cell: moved there",
         {0},
         0,
         {CellAt(4), CellAt(4)},
         {"-", "-", "-", "-", "u0", "-", "-", "-", "-"}},
        {"on its own cell: re-seated",
         {0},
         0,
         {CellAt(0), CellAt(0)},
         {"u0", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {"a unit and its cell in reach: the unit decides (swap)",
         {0, F, F, F, 1},
         0,
         {CellAt(4), CellAt(4)},
         {"u4", "-", "-", "-", "u0", "-", "-", "-", "-"}},
        {"two units in reach: the later in the roster merges",
         {1, F, F, F, 2, 1},
         0,
         {gap45},
         {"-", "-", "-", "-", "u4", "Unit_T3", "-", "-", "-"}},
        {"two units in reach: the later in the roster swaps",
         {1, F, F, F, 1, 2},
         0,
         {gap45},
         {"u5", "-", "-", "-", "u4", "u0", "-", "-", "-"}},
        // Picked up at the top edge the unit jumps off the board, so no cell
        // is ever highlighted before it is put in the gap.
        {"two free cells in reach, none highlighted: the later cell",
         {F, F, F, F, F, F, 0},
         6,
         {topLeftOff, gap34},
         {"-", "-", "-", "-", "u6", "-", "-", "-", "-"}},
        // The last frame moves it from cell 3 into the gap: cell 3 is still
        // highlighted, the search finds cells 4 and 5.
        {"a highlighted cell wins over the cells found by the search",
         {0},
         0,
         {CellAt(3), CellAt(3), gap45},
         {"-", "-", "-", "u0", "-", "-", "-", "-", "-"}},
        {"carried off the board after hovering cell 4: lands on cell 4",
         {0},
         0,
         {CellAt(4), CellAt(4), offBoard, offBoard},
         {"-", "-", "-", "-", "u0", "-", "-", "-", "-"}},
        {"carried off after hovering an occupied cell: back where it was",
         {0, F, F, F, 1},
         0,
         {CellAt(4), CellAt(4), offBoard, offBoard},
         {"u0", "-", "-", "-", "u4", "-", "-", "-", "-"}},
        {"nothing in reach and nothing highlighted: back where it was",
         {F, F, F, F, F, F, 0},
         6,
         {topLeftOff, offBoard},
         {"-", "-", "-", "-", "-", "-", "u6", "-", "-"}},
        {"Tier_7 on Tier_7: swap",
         {6, F, F, F, 6},
         0,
         {CellAt(4), CellAt(4)},
         {"u4", "-", "-", "-", "u0", "-", "-", "-", "-"}},
        {"equal tiers below Tier_7: merge",
         {3, F, F, F, 3},
         0,
         {CellAt(4), CellAt(4)},
         {"-", "-", "-", "-", "Unit_T5", "-", "-", "-", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.Start(c.tiers);
        int units = 0;
        for (int t : c.tiers) units += t >= 0 ? 1 : 0;
        // A merge result is the one name that is not a starting unit's.
        const auto merged = std::count_if(c.board.begin(), c.board.end(),
                                          [](const std::string& n) { return n.rfind("Unit_", 0) == 0; });
        w.PressOn(c.from);
        for (const Point& p : c.path) w.CarryTo(p.x, p.z);
        w.Release();
        w.Step(4);  // the highlight reset and the merge's removals are done
        EXPECT_EQ(w.Occupants(), c.board);
        EXPECT_TRUE(w.UnitsStandOnTheirCells());
        EXPECT_EQ(static_cast<int>(w.Characters().characters.size()), units - static_cast<int>(merged));
    }
}
