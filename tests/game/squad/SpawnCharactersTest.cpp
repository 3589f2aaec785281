// Putting units on the board: the saved squad, merge results, swaps, bonus
// units and bought units.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/course/BonusRefs.h"
#include "game/flow/ProgressKeys.h"
#include "support/LevelWorld.h"

using game::EnumLevelState;
using testing_support::LevelWorld;

namespace {
// Save the squad before calling this, since the two steps after Start put it on the board. The
// ASSERT returns from this helper alone, so a test calling it carries on after a failure here.
void ReachLobby(LevelWorld& w) {
    w.Start();
    w.Step(2);
    ASSERT_EQ(w.Levels().state, EnumLevelState::Lobby);
}
engine::Vec3 CellPos(LevelWorld& w, int i) {
    return w.Merge().Cell(i)->GetObject().Position();
}
// A unit stands kGroundOffset above its cell's own position, so position checks compare with this
// point and not with CellPos.
engine::Vec3 Standing(LevelWorld& w, int i) {
    return CellPos(w, i) + engine::Vec3(0.f, LevelWorld::kGroundOffset, 0.f);
}
}  // namespace

// Board() lists tiers by cell, with -1 for an empty one. A squad over nine is folded first: the
// ten-unit case sorts to 0 0 1 1 2 2 3 4 5 6, and its lowest pair becomes a 1, which leaves 1 1 1
// 2 2 3 4 5 6 for cells 0 to 8.
TEST(SpawnAtStart, SavedSquadStandsOnItsCellsWithTheRosterReversed) {
    struct Case {
        const char* name;
        std::vector<int> saved;
        std::vector<int> board;
    } cases[] = {
        {"empty", {}, {-1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"nine", {0, 1, 2, 3, 4, 5, 6, 0, 1}, {0, 1, 2, 3, 4, 5, 6, 0, 1}},
        {"ten fold", {5, 0, 2, 1, 0, 3, 4, 6, 1, 2}, {1, 1, 1, 2, 2, 3, 4, 5, 6}},
        {"eleven fold", {0, 0, 0, 0, 1, 1, 2, 2, 3, 4, 5}, {1, 1, 1, 1, 2, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelWorld w;
        w.SaveSquad(c.saved);
        int allSpawned = 0;
        w.Start();
        // Subscribed before the first step, because the squad spawns during the two steps and the
        // event has to be counted from the beginning. The empty squad must raise it once too.
        auto sub = w.Characters().AllCharactersSpawned.Subscribe([&] { ++allSpawned; });
        w.Step(2);
        EXPECT_EQ(allSpawned, 1);
        EXPECT_EQ(w.Board(), c.board);
        std::vector<int> reversed;
        // Inserting at the front reverses the order and empty cells are skipped, so the roster is
        // expected to start with the unit on the highest occupied cell.
        for (int t : c.board)
            if (t >= 0) reversed.insert(reversed.begin(), t);
        EXPECT_EQ(w.Roster(), reversed);
        for (int i = 0; i < 9 && !c.saved.empty(); ++i)
            if (auto* u = w.Merge().Cell(i)->currentCharacter.Get()) {
                EXPECT_EQ(u->GetObject().Position(), Standing(w, i));
            }
    }
}

// Two tier 2 units merge on cell 1 into one tier 3. The roster goes from 0 2 2 to 0 3: both old
// units leave it and the new one joins at the end.
TEST(SpawnOnBoard, MergeLeavesTheNextTierOnTheStaticCell) {
    LevelWorld w;
    w.SaveSquad({2, 2, 0});
    ReachLobby(w);
    auto* dragged = w.Merge().Cell(0)->currentCharacter.Get();
    auto* fixed = w.Merge().Cell(1)->currentCharacter.Get();
    // Weak handles are taken before the merge because it destroys both units, after which the raw
    // pointers must not be used.
    engine::Weak<game::CharacterRefs> a(dragged), b(fixed);
    w.Characters().OnCharactersMerged.Raise(dragged, fixed, 1);
    w.Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(w.Board(), (std::vector<int>{-1, 3, 0, -1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(w.Roster(), (std::vector<int>{0, 3}));
    EXPECT_EQ(w.Spawner().GetEmptyCellIndex(), 0) << "the dragged unit's cell reads as free";
}

TEST(SpawnOnBoard, AMergeThatCannotSpawnKeepsBothUnits) {
    // A cell outside the board, and a pair already at the top tier (no body
    // beyond it), leave the pair where it stands.
    struct Case {
        std::vector<int> squad;
        int cell;
    };
    // Valid cells run from 0 to 8, so 9 and -1 fall just outside on either side. The last case
    // uses a valid cell, leaving the top tier 6 as the only reason to refuse.
    const Case cases[] = {{{2, 2, 0}, 9}, {{2, 2, 0}, -1}, {{6, 6, 0}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        LevelWorld w;
        w.SaveSquad(c.squad);
        ReachLobby(w);
        const auto board = w.Board();
        const auto roster = w.Roster();
        engine::Weak<game::CharacterRefs> a(w.Merge().Cell(0)->currentCharacter.Get());
        engine::Weak<game::CharacterRefs> b(w.Merge().Cell(1)->currentCharacter.Get());
        w.Characters().OnCharactersMerged.Raise(a.Get(), b.Get(), c.cell);
        w.Step();
        EXPECT_TRUE(a);
        EXPECT_TRUE(b);
        EXPECT_EQ(w.Board(), board);
        EXPECT_EQ(w.Roster(), roster);
    }
}

// The names two and five are cell numbers; the units' tiers are 3 and 5. Each raise moves one
// unit, so after the first both belong to cell 5, and the second must fill cell 2 without clearing
// cell 5.
TEST(SpawnOnBoard, SwapPutsEachUnitOnTheOthersCell) {
    LevelWorld w;
    w.SaveSquad({0, 0, 3, 0, 0, 5});
    ReachLobby(w);
    auto* two = w.Merge().Cell(2)->currentCharacter.Get();
    auto* five = w.Merge().Cell(5)->currentCharacter.Get();
    const auto roster = w.Roster();
    w.Characters().OnCharacterReplace.Raise(two, 5);
    w.Characters().OnCharacterReplace.Raise(five, 2);
    EXPECT_EQ(w.Merge().Cell(2)->currentCharacter.Get(), five);
    EXPECT_EQ(w.Merge().Cell(5)->currentCharacter.Get(), two);
    EXPECT_EQ(two->GetObject().Position(), Standing(w, 5));
    EXPECT_EQ(five->GetObject().Position(), Standing(w, 2));
    EXPECT_EQ(w.Roster(), roster);
}

TEST(SpawnOnBoard, PlusOneFillsTheFirstFreeCellOrRefusesAFullBoard) {
    LevelWorld w;
    w.SaveSquad({1, 1, 1, -0, 1, 1, 1, 0, 1});
    ReachLobby(w);
    // Free cells 3 and 7.
    for (int cell : {3, 7}) {
        w.scene.Destroy(w.Merge().Cell(cell)->currentCharacter->GetObject());
        // The roster entries are removed here along with the objects, bringing the count to seven
        // so that two purchases make it nine again.
        std::erase_if(w.Characters().characters,
                      [&](auto& u) { return u.Get() == w.Merge().Cell(cell)->currentCharacter.Get(); });
    }
    w.Step();
    EXPECT_EQ(w.Spawner().GetEmptyCellIndex(), 3);
    w.Find<game::Buttons>()->OnBuyPlusOne.Raise();
    EXPECT_EQ(w.Board()[3], 0);
    w.Find<game::Buttons>()->OnBuyPlusOne.Raise();
    EXPECT_EQ(w.Board()[7], 0);
    EXPECT_EQ(w.Characters().characters.size(), 9u);
    engine::LogCapture log;
    // Both gaps are filled by now, so this third purchase must only log the warning and leave the
    // count at nine.
    w.Find<game::Buttons>()->OnBuyPlusOne.Raise();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Full stack!"));
    EXPECT_EQ(w.Characters().characters.size(), 9u);
    EXPECT_EQ(w.Spawner().GetEmptyCellIndex(), -1);
}

TEST(SpawnOnBoard, OutOfRangeCellSpawnsNothing) {
    LevelWorld w;
    ReachLobby(w);
    int spawned = 0;
    auto sub = w.Characters().OnCharacterSpawned.Subscribe([&](game::CharacterRefs*) { ++spawned; });
    // No squad is saved here, so the check compares with a snapshot of whatever roster the lobby
    // starts with.
    const auto roster = w.Roster();
    for (int cell : {-1, 9, 100}) w.Spawner().SpawnCharacter(0, cell, false);
    EXPECT_EQ(spawned, 0);
    EXPECT_EQ(w.Roster(), roster);
}

TEST(SpawnBeside, BonusUnitsAlternateSidesRunAndAreSolid) {
    LevelWorld w;
    w.SaveSquad({2});
    ReachLobby(w);
    w.Levels().ChangeState(EnumLevelState::Running);
    auto* collector = w.Merge().Cell(0)->currentCharacter.Get();
    collector->GetObject().SetEuler({0.f, 180.f, 0.f});
    const engine::Vec3 at = collector->GetObject().Position();
    // The event carries the number of units and the object that collected them. Nothing steps
    // afterwards, so the units must be placed, turned and running by the time Raise returns.
    game::BonusRefs::GatherBonus(w.scene).Raise(3, &collector->GetObject());
    ASSERT_EQ(w.Characters().characters.size(), 4u);
    const float sides[] = {+1.f, -1.f, +1.f};
    for (int i = 0; i < 3; ++i) {
        // Index 0 is the collector, so the bonus units start at index 1.
        auto* u = w.Characters().characters[static_cast<std::size_t>(i + 1)].Get();
        EXPECT_EQ(static_cast<int>(u->characterType), 0);
        // In world axes the units land at x +1.5, -1.5 and +1.5 from the collector, all at z -1.5,
        // so the first and third share one point.
        const engine::Vec3 expected = at + engine::Vec3(1.5f * sides[i], 0.f, -1.5f);
        EXPECT_NEAR(glm::distance(u->GetObject().Position(), expected), 0.f, 1e-4f) << i;
        EXPECT_NEAR(u->GetObject().Euler().y, 180.f, 1e-3f);
        EXPECT_TRUE(u->animator->GetBool("IsRunning"));
        EXPECT_FALSE(u->movingCollider->IsTrigger());
    }
    EXPECT_EQ(w.Board(), (std::vector<int>{2, -1, -1, -1, -1, -1, -1, -1, -1})) << "bonus units own no cell";
}
