#include "game/squad/SquadFolding.h"

#include <algorithm>

namespace game {

int FoldSquadToBoard(std::vector<int>& tiers, int boardCells, int topTier) {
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

}  // namespace game
