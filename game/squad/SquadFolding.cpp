#include "game/squad/SquadFolding.h"

#include <algorithm>
#include <cstddef>

namespace game {

namespace {
// Units per tier, the unit order forgotten (the fold only looks at sorted order).
using TierCounts = std::vector<std::size_t>;

struct Pass {
    TierCounts folded;  // what the pairs became
    TierCounts rest;    // units left out of a pair
    int capped = 0;
};

// One pass: the lowest 2 * pairs units, in ascending order, fold pairwise;
// each pair becomes one unit one tier above its higher member (the top tier
// stays the top tier). Walks the tiers, not the units.
Pass FoldPass(const TierCounts& counts, std::size_t pairs) {
    const std::size_t tiers = counts.size();
    Pass p{TierCounts(tiers, 0), TierCounts(tiers, 0), 0};
    std::size_t toTake = 2 * pairs;
    bool lowerWaiting = false;  // the lower member of a pair, taken from an earlier tier
    auto fold = [&](std::size_t higher, std::size_t n) {
        if (higher + 1 >= tiers) {
            p.capped += static_cast<int>(n);
            p.folded[higher] += n;
        } else {
            p.folded[higher + 1] += n;
        }
    };
    for (std::size_t t = 0; t < tiers; ++t) {
        std::size_t take = std::min(counts[t], toTake);
        toTake -= take;
        p.rest[t] = counts[t] - take;
        if (lowerWaiting && take > 0) {
            fold(t, 1);
            --take;
            lowerWaiting = false;
        }
        fold(t, take / 2);
        if (take % 2 == 1) lowerWaiting = true;
    }
    return p;
}

void AppendTiers(const TierCounts& counts, std::vector<int>& out) {
    for (std::size_t t = 0; t < counts.size(); ++t) out.insert(out.end(), counts[t], static_cast<int>(t));
}
}  // namespace

int FoldSquadToBoard(std::vector<int>& tiers, int boardCells, int topTier) {
    const std::size_t cells = static_cast<std::size_t>(std::max(boardCells, 1));
    if (tiers.size() <= cells) return 0;
    TierCounts counts(static_cast<std::size_t>(std::max(topTier, 0)) + 1, 0);
    for (int t : tiers) ++counts[static_cast<std::size_t>(std::clamp(t, 0, std::max(topTier, 0)))];

    std::size_t size = tiers.size();
    int capped = 0;
    Pass last;
    while (size > cells) {
        // A pass folds one pair per unit too many, as far as the pairs go.
        const std::size_t pairs = std::min(size - cells, size / 2);
        last = FoldPass(counts, pairs);
        capped += last.capped;
        size -= pairs;
        for (std::size_t t = 0; t < counts.size(); ++t) counts[t] = last.folded[t] + last.rest[t];
    }
    // The last pass's order: its folded units first, then the units it left,
    // each in ascending order.
    tiers.clear();
    AppendTiers(last.folded, tiers);
    AppendTiers(last.rest, tiers);
    return capped;
}

}  // namespace game
