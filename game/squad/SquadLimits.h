#pragma once
// How many units a squad can be: the board and the content set the limits.

namespace game {

// Cells of the merge board: the most units a squad has in the lobby.
inline constexpr int kBoardCells = 9;

// The most units one level's bonuses may add; the level files are checked
// against it (the richest shipped level gives three "+5" gates: 15).
inline constexpr int kMostBonusUnitsPerLevel = 15;

// The longest squad a win can save: a full board and every bonus unit of the
// level, 9 + 15 = 24. A stored count above it cannot come from play; only
// this many entries are read.
inline constexpr int kMostSavedUnits = kBoardCells + kMostBonusUnitsPerLevel;

}  // namespace game
