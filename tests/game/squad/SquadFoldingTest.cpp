// Folding a saved squad that is larger than the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "game/squad/SquadFolding.h"

using game::FoldSquadToBoard;

TEST(SquadFolding, PairsTheLowestUnitsIntoTheNextTier) {
    struct Case {
        const char* name;
        std::vector<int> in;
        std::vector<int> out;
        int capped;
    } cases[] = {
        {"fits already", {3, 0, 1}, {3, 0, 1}, 0},
        {"nine stay as they are", {6, 5, 4, 3, 2, 1, 0, 0, 1}, {6, 5, 4, 3, 2, 1, 0, 0, 1}, 0},
        {"ten: the two lowest fold above the higher",
         {5, 0, 2, 1, 0, 3, 4, 6, 1, 2},
         {1, 1, 2, 2, 3, 4, 5, 6, 1 + 0},
         0},
        {"eleven, the worked example", {0, 0, 0, 0, 1, 1, 2, 2, 3, 4, 5}, {1, 1, 1, 1, 2, 2, 3, 4, 5}, 0},
        {"a pair above the higher member", {0, 2, 3, 3, 3, 3, 3, 3, 3, 3}, {3, 3, 3, 3, 3, 3, 3, 3, 3}, 0},
        {"top-tier pair stays top tier", {6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {6, 6, 6, 6, 6, 6, 6, 6, 6}, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> tiers = c.in;
        EXPECT_EQ(FoldSquadToBoard(tiers), c.capped);
        if (c.in.size() <= 9) {
            EXPECT_EQ(tiers, c.out) << "a squad that fits is left untouched";
        } else {
            auto expected = c.out;
            std::sort(expected.begin(), expected.end());
            auto got = tiers;
            std::sort(got.begin(), got.end());
            EXPECT_EQ(got, expected);
        }
    }
}

TEST(SquadFolding, TenEntriesFoldOnlyTheFirstPairInPlace) {
    // 0 0 0 0 1 1 2 2 3 4 -> pairs (0,0) becomes 1: 1 0 0 1 1 2 2 3 4 (9 units)
    std::vector<int> tiers{4, 3, 2, 2, 1, 1, 0, 0, 0, 0};
    FoldSquadToBoard(tiers);
    EXPECT_EQ(tiers, (std::vector<int>{1, 0, 0, 1, 1, 2, 2, 3, 4}));
}

namespace {
int Worth(const std::vector<int>& tiers) {
    return std::accumulate(tiers.begin(), tiers.end(), 0, [](int s, int t) { return s + (1 << t); });
}
}  // namespace

TEST(SquadFolding, LongSquadsFoldUntilTheyFitWithoutLeavingTheTierRange) {
    for (int size : {18, 19, 20, 27, 40, 100}) {
        SCOPED_TRACE(size);
        std::vector<int> tiers(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) tiers[static_cast<std::size_t>(i)] = i % 7;
        FoldSquadToBoard(tiers);
        EXPECT_EQ(tiers.size(), 9u);
        for (int t : tiers) {
            EXPECT_GE(t, 0);
            EXPECT_LE(t, 6);
        }
    }
}

TEST(SquadFolding, AFoldThatNeverReachesTheTopTierLosesNoWorth) {
    // Two tier-t units make one tier-t+1 unit, and an unequal pair makes one
    // above its higher member: the squad's worth never shrinks unless a fold
    // is capped at the top tier. Low tiers keep every one of these uncapped.
    for (int size : {10, 12, 18, 19, 27, 40}) {
        SCOPED_TRACE(size);
        std::vector<int> tiers(static_cast<std::size_t>(size));
        for (int i = 0; i < size; ++i) tiers[static_cast<std::size_t>(i)] = i % 3;
        const int before = Worth(tiers);
        ASSERT_EQ(FoldSquadToBoard(tiers), 0) << "the case must stay below the top tier to test anything";
        EXPECT_EQ(tiers.size(), 9u);
        EXPECT_GE(Worth(tiers), before);
    }
}

namespace {
// The fold done the plain way: sort, then merge the lowest pairs one unit at
// a time, pass after pass.
int FoldOneUnitAtATime(std::vector<int>& tiers, int boardCells = 9, int topTier = 6) {
    int capped = 0;
    while (static_cast<int>(tiers.size()) > boardCells) {
        std::sort(tiers.begin(), tiers.end());
        const int n = static_cast<int>(tiers.size()) - boardCells;
        for (int k = 0; k < n && k + 1 < static_cast<int>(tiers.size()); ++k) {
            int& higher = tiers[static_cast<std::size_t>(k + 1)];
            if (higher >= topTier)
                ++capped;
            else
                higher += 1;
            tiers.erase(tiers.begin() + k);
        }
    }
    return capped;
}
}  // namespace

TEST(SquadFolding, MatchesFoldingOneUnitAtATimeInOrderAndCappedCount) {
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        const int size = 10 + static_cast<int>(rng() % 60);
        std::vector<int> tiers(static_cast<std::size_t>(size));
        // Mostly low tiers, as real squads are, with top-tier runs now and then.
        for (int& t : tiers) t = rng() % 4 == 0 ? 6 : static_cast<int>(rng() % 4);
        std::vector<int> expected = tiers;
        const int expectedCapped = FoldOneUnitAtATime(expected);
        SCOPED_TRACE(testing::PrintToString(tiers));
        const int capped = FoldSquadToBoard(tiers);
        EXPECT_EQ(tiers, expected);
        EXPECT_EQ(capped, expectedCapped);
    }
}
