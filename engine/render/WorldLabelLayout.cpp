#include "engine/render/WorldLabelLayout.h"

#include <algorithm>
#include <array>
#include <limits>

namespace engine {

namespace {
struct Candidate {
    float scale;
    float raise;  // share of the full height, upward on screen
    float side;   // share of the full width, to the right on screen
};
// Tried in this order: shrinking reads better than drifting off the unit,
// and up (where the unit behind stands) better than down or aside.
constexpr float kSmall = WorldLabelLayout::kSmallestScale;
constexpr std::array<Candidate, 14> kCandidates = {{
    {1.f, 0.f, 0.f},
    {0.85f, 0.f, 0.f},
    {kSmall, 0.f, 0.f},
    {0.85f, 0.35f, 0.f},
    {kSmall, 0.35f, 0.f},
    {0.85f, 0.7f, 0.f},
    {kSmall, 0.7f, 0.f},
    {kSmall, 1.f, 0.f},
    {kSmall, 0.f, -0.6f},
    {kSmall, 0.f, 0.6f},
    {kSmall, -0.35f, 0.f},
    {kSmall, -0.7f, 0.f},
    {kSmall, -0.7f, -0.6f},
    {kSmall, -0.7f, 0.6f},
}};

float OverlapArea(const Vec2& aLo, const Vec2& aHi, const Vec2& bLo, const Vec2& bHi) {
    const float w = std::min(aHi.x, bHi.x) - std::max(aLo.x, bLo.x);
    const float h = std::min(aHi.y, bHi.y) - std::max(aLo.y, bLo.y);
    return w > 0.f && h > 0.f ? w * h : 0.f;
}

// More important first: higher draw order, then nearer, then earlier.
bool MoreImportant(const std::vector<WorldLabel>& labels, std::size_t a, std::size_t b) {
    if (labels[a].drawOrder != labels[b].drawOrder) return labels[a].drawOrder > labels[b].drawOrder;
    if (labels[a].depth != labels[b].depth) return labels[a].depth < labels[b].depth;
    return a < b;
}
}  // namespace

void WorldLabelLayout::Box(const WorldLabel& label, const PlacedLabel& p, Vec2& lo, Vec2& hi) {
    const Vec2 half = label.size * (0.5f * p.scale);
    lo = p.centre - half;
    hi = p.centre + half;
}

WorldLabelLayout WorldLabelLayout::Place(const std::vector<WorldLabel>& labels) {
    WorldLabelLayout out;
    out.placed.resize(labels.size());
    std::vector<std::size_t> byImportance(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) byImportance[i] = i;
    std::sort(byImportance.begin(), byImportance.end(),
              [&](std::size_t a, std::size_t b) { return MoreImportant(labels, a, b); });

    struct Taken {
        Vec2 lo, hi;
    };
    std::vector<Taken> taken;
    for (const std::size_t i : byImportance) {
        const WorldLabel& l = labels[i];
        PlacedLabel best{l.centre, 1.f};
        float bestOverlap = std::numeric_limits<float>::max();
        for (const Candidate& c : kCandidates) {
            const PlacedLabel p{l.centre + Vec2(c.side * l.size.x, c.raise * l.size.y), c.scale};
            Vec2 lo, hi;
            Box(l, p, lo, hi);
            float overlap = 0.f;
            for (const Taken& t : taken) {
                // The gap is kept on each side of the label being placed.
                const float gap = kGap * std::min(hi.y - lo.y, t.hi.y - t.lo.y);
                overlap += OverlapArea(lo - gap, hi + gap, t.lo, t.hi);
            }
            if (overlap < bestOverlap) {
                bestOverlap = overlap;
                best = p;
            }
            if (overlap <= 0.f) break;
        }
        out.placed[i] = best;
        Vec2 lo, hi;
        Box(l, best, lo, hi);
        taken.push_back({lo, hi});
    }
    out.order.assign(byImportance.rbegin(), byImportance.rend());
    return out;
}

}  // namespace engine
