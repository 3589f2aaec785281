#pragma once
#include <vector>

namespace game {

// Folds a saved squad that is larger than the board (9 cells) by merging its
// lowest units in pairs: sorted ascending, each of the first (size - 9) pairs
// (a0, a1), (a2, a3), ... becomes one unit one tier above the pair's higher
// member. Example: 0 0 0 0 1 1 2 2 3 4 5 -> 1 1 1 1 2 2 3 4 5.
//
// Beyond what one pass can fold (19 or more units, where the pairs run out
// before the squad is down to 9) the pass is repeated on its own result
// until the squad fits. A pair whose higher member is already the top tier
// folds into one top-tier unit: no tier is ever made above the last one.
// Tiers outside 0..topTier count as the nearest tier. The work is linear in
// the squad's size (each pass walks the tiers, not the units).
// Returns the number of folds that were capped at the top tier.
int FoldSquadToBoard(std::vector<int>& tiers, int boardCells = 9, int topTier = 6);

}  // namespace game
