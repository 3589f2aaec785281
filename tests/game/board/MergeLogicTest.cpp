// Merge and swap requests turned into squad events, units registered on no
// cell, and the board's end at the run start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventTape.h"
#include "engine/core/Log.h"
#include "engine/physics/CapsuleCollider.h"
#include "support/BoardWorld.h"
#include "support/Probe.h"

using board_test::EventTape;
using game::EnumLevelState;
using testing_support::BoardWorld;

namespace {
using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;
constexpr int F = -1;

void CarryOnto(BoardWorld& w, int from, int to) {
    const engine::Vec3 p = w.CellPosition(to);
    w.PressOn(from);
    w.CarryTo(p.x, p.z);
    w.CarryTo(p.x, p.z);
    w.Release();
}

// Every unit of the roster is registered on exactly one cell.
::testing::AssertionResult EachUnitOnOneCell(BoardWorld& w) {
    for (const auto& u : w.Characters().characters) {
        int cells = 0;
        for (int i = 0; i < 9; ++i) cells += w.UnitOn(i) == u.Get() ? 1 : 0;
        if (cells != 1)
            return ::testing::AssertionFailure()
                   << (u ? u->GetObject().Name() : "gone") << " is on " << cells << " cells";
    }
    return ::testing::AssertionSuccess();
}
}  // namespace

TEST(Merge, TwoTier2UnitsBecomeOneTier3OnTheStaticUnitsCell) {
    BoardWorld w;
    w.Start({1, F, F, F, 1, F, F, F, 0});
    EventTape tape(w);
    CarryOnto(w, 0, 4);
    EXPECT_EQ(tape.Only({"board.replace", "merged", "replace"}), (Lines{"merged u0 u4 4"}));
    w.Step();
    EXPECT_EQ(w.Occupants(), (Names{"-", "-", "-", "-", "Unit_T3", "-", "-", "-", "u8"}));
    EXPECT_EQ(w.Characters().characters.size(), 2u);
    EXPECT_TRUE(w.UnitsStandOnTheirCells());
}

TEST(Merge, RequestsOfUnmergeableUnitsRaiseNothing) {
    // Raised straight on the board event: the drop itself never asks for these.
    struct Case {
        const char* name;
        std::vector<int> tiers;
    };
    const Case cases[] = {{"two Tier_7", {6, 6}}, {"different tiers", {1, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.Start(c.tiers);
        EventTape tape(w);
        w.Merge().OnMerge.Raise(&w.UnitOn(0)->GetObject(), &w.UnitOn(1)->GetObject());
        w.Step();
        EXPECT_EQ(tape.Only({"merged", "replace"}), Lines{});
        EXPECT_EQ(w.Occupants(), (Names{"u0", "u1", "-", "-", "-", "-", "-", "-", "-"}));
    }
}

TEST(Swap, UnitsOnCells0And8TradeCellsCarriedUnitFirst) {
    BoardWorld w;
    w.Start({0, F, F, F, F, F, F, F, 2});
    EventTape tape(w);
    CarryOnto(w, 0, 8);
    EXPECT_EQ(tape.Only({"board.merge", "merged", "replace"}), (Lines{"replace u0 8", "replace u8 0"}));
    EXPECT_EQ(w.Occupants(), (Names{"u8", "-", "-", "-", "-", "-", "-", "-", "u0"}));
    EXPECT_TRUE(w.UnitsStandOnTheirCells());
    EXPECT_EQ(w.Characters().characters.size(), 2u);
}

TEST(MergeLogic, AUnitOnNoCellIsNeitherLostNorDuplicated) {
    // The request comes straight from the board event with the named units
    // first taken off their cells (as if they had never been registered).
    struct Case {
        const char* name;
        std::vector<int> tiers;
        bool merge;          // OnMerge, else OnReplace
        int carried, other;  // the cells the two units start on
        std::vector<int> unregister;
        Lines raised;
        Names board;
    };
    const Case cases[] = {
        {"merge, the static unit on no cell: the carried unit's cell",
         {1, 1},
         true,
         0,
         1,
         {1},
         {"merged u0 u1 0"},
         {"Unit_T3", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {"merge, neither on a cell: the first free cell",
         {F, F, 1, 1},
         true,
         2,
         3,
         {2, 3},
         {"merged u2 u3 0"},
         {"Unit_T3", "-", "-", "-", "-", "-", "-", "-", "-"}},
        {"swap, the other unit on no cell: the carried unit takes the first free cell",
         {F, 0, 1},
         false,
         1,
         2,
         {2},
         {"replace u1 0", "replace u2 1"},
         {"u1", "u2", "-", "-", "-", "-", "-", "-", "-"}},
        {"swap, the carried unit on no cell: the other takes the first free cell",
         {F, 0, 1},
         false,
         1,
         2,
         {1},
         {"replace u1 2", "replace u2 0"},
         {"u2", "-", "u1", "-", "-", "-", "-", "-", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.Start(c.tiers);
        const std::size_t units = w.Characters().characters.size();
        game::CharacterRefs* a = w.UnitOn(c.carried);
        game::CharacterRefs* b = w.UnitOn(c.other);
        for (int cell : c.unregister) w.Merge().Cell(cell)->currentCharacter.Reset();
        EventTape tape(w);
        auto& event = c.merge ? w.Merge().OnMerge : w.Merge().OnReplace;
        event.Raise(&a->GetObject(), &b->GetObject());
        w.Step();
        EXPECT_EQ(tape.Only({"merged", "replace"}), c.raised);
        EXPECT_EQ(w.Occupants(), c.board);
        EXPECT_EQ(w.Characters().characters.size(), units - (c.merge ? 1 : 0));
        EXPECT_TRUE(EachUnitOnOneCell(w));
        EXPECT_TRUE(w.UnitsStandOnTheirCells());
    }
}

TEST(MergeLogic, AUnitRegisteredOnTwoCellsMergesOnTheLastOfThem) {
    // The cell lookup walks the cells in order and keeps the last match.
    struct Case {
        const char* name;
        std::vector<int> alsoOn;  // extra cells that register the static unit u4
        int expectedCell;
    };
    const Case cases[] = {
        {"on its own cell only", {}, 4},
        {"also on a later cell", {7}, 7},
        {"also on an earlier cell", {1}, 4},
        {"on an earlier and a later cell", {1, 8}, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.Start({1, F, F, F, 1});
        game::CharacterRefs* carried = w.UnitOn(0);
        game::CharacterRefs* fixed = w.UnitOn(4);
        for (int cell : c.alsoOn) w.Merge().Cell(cell)->currentCharacter = fixed;
        EXPECT_EQ(w.Find<game::MergeLogic>()->GetCellToMergeIndex(fixed), c.expectedCell);
        EventTape tape(w);
        w.Merge().OnMerge.Raise(&carried->GetObject(), &fixed->GetObject());
        w.Step();
        EXPECT_EQ(tape.Only({"merged"}), (Lines{"merged u0 u4 " + std::to_string(c.expectedCell)}));
        EXPECT_EQ(w.Merge().Cell(c.expectedCell)->currentCharacter->characterType,
                  game::EnumCharacterType::Tier_3);
    }
}

TEST(MergeLogic, WithNoFreeCellARequestForAUnitOnNoCellIsRefused) {
    // Nine units fill the board; two more spawned onto cells 7 and 8 take
    // those cells over, leaving the units that stood there (u7, u8, both
    // Tier_2) in the roster but on no cell.
    struct Case {
        const char* name;
        bool merge;
        const char *carried, *other;
        Lines raised;
    };
    const Case cases[] = {
        {"merge of two units on no cell", true, "u7", "u8", {}},
        {"swap with a unit on no cell: the carried unit back on its own cell",
         false,
         "u0",
         "u8",
         {"replace u0 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.Start({0, 0, 0, 0, 0, 0, 0, 1, 1});
        const engine::Weak<game::CharacterRefs> u0 = w.UnitOn(0), u7 = w.UnitOn(7), u8 = w.UnitOn(8);
        w.Spawner().SpawnCharacter(2, 7, true);
        w.Spawner().SpawnCharacter(2, 8, true);
        const auto unit = [&](const std::string& n) {
            return n == "u0" ? u0.Get() : n == "u7" ? u7.Get() : u8.Get();
        };
        // The carried unit of a swap stands where it was dropped.
        if (!c.merge) u0->GetObject().SetPosition(u0->GetObject().Position() + engine::Vec3(0.3f, 0.f, 0.3f));
        const std::size_t units = w.Characters().characters.size();
        EventTape tape(w);
        engine::LogCapture log;
        auto& event = c.merge ? w.Merge().OnMerge : w.Merge().OnReplace;
        event.Raise(&unit(c.carried)->GetObject(), &unit(c.other)->GetObject());
        w.Step();
        EXPECT_EQ(tape.Only({"merged", "replace"}), c.raised);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "refused"));
        EXPECT_EQ(w.Characters().characters.size(), units) << "no unit lost";
        EXPECT_TRUE(u7 && u8 && u0) << "no unit destroyed";
        EXPECT_EQ(w.UnitOn(0), u0.Get());
        EXPECT_TRUE(w.UnitsStandOnTheirCells());
    }
}

TEST(RunStart, MovementVolumesTurnSolidBeforeTheBoardLogicSwitchesOff) {
    testing_support::Journal journal;  // outlives the scene, whose teardown the probe logs
    BoardWorld w;
    w.Start({0, 1, 2});
    // The probe sits on the board holder after the board logic; when it is
    // switched off the logic has run its run-start step.
    std::vector<bool> triggersWhenOff;
    auto& probe = w.Board().AddComponent<testing_support::Probe>(journal, "board");
    probe.onDisabled = [&](testing_support::Probe&) {
        for (const auto& u : w.Characters().characters)
            triggersWhenOff.push_back(u->movingCollider->IsTrigger());
    };
    for (EnumLevelState s :
         {EnumLevelState::Lobby, EnumLevelState::LevelComplete, EnumLevelState::LevelFailed,
          EnumLevelState::Fight, EnumLevelState::FinalDance}) {
        SCOPED_TRACE(std::string(game::ToString(s)));
        w.Levels().ChangeState(s);
        EXPECT_TRUE(w.Board().ActiveSelf());
        for (const auto& u : w.Characters().characters) EXPECT_TRUE(u->movingCollider->IsTrigger());
    }
    w.Levels().ChangeState(EnumLevelState::Running);
    probe.onDisabled = nullptr;
    EXPECT_EQ(triggersWhenOff, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(w.Board().ActiveSelf());
    EXPECT_FALSE(w.Find<game::MergeLogic>()) << "the board logic is off with its holder";

    // Off for the run: a drag moves no unit, while the generic events the
    // run needs still come.
    EventTape tape(w);
    const engine::Vec3 before = w.Characters().characters[0]->GetObject().Position();
    w.PressOn(0);
    w.CarryTo(0.f, 0.f);
    w.Release();
    EXPECT_EQ(w.Characters().characters[0]->GetObject().Position(), before);
    EXPECT_EQ(tape.Only({"input.down", "input.up"}), (Lines{"input.down", "input.up"}));

    // The next level load switches the holder on again.
    w.Merge().MergeFeatureEnabler(true);
    EXPECT_TRUE(w.Find<game::MergeLogic>());
}
