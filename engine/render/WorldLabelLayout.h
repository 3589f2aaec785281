#pragma once
// Lays out world labels (floating numbers) in screen space so that none
// covers another: pure arithmetic, no drawing.
//
// Each label comes with the screen point it floats at (its centre), its
// size there at full scale, its depth and its draw order. The labels are
// placed one by one, most important first: higher drawOrder first, then
// nearer first. Each takes the first of a fixed list of candidate places
// that overlaps no label placed before it: where it is at full size, then
// somewhat smaller, then raised a little above its point (smaller still),
// then, smallest, aside or below it; never further than its own size. A
// label that finds no free place takes
// the candidate overlapping the least. The draw order returned is the
// reverse (least important first), so the important labels end on top.
#include <cstddef>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct WorldLabel {
    Vec2 centre{0.f};  // pixels, where the label floats
    Vec2 size{0.f};    // full-scale width and height, pixels
    float depth = 0.f;
    int drawOrder = 0;
};

struct PlacedLabel {
    Vec2 centre{0.f};   // where to draw it, pixels
    float scale = 1.f;  // of its full size
};

struct WorldLabelLayout {
    // Gap kept free between two labels, as a share of the smaller height.
    static constexpr float kGap = 0.06f;
    // Smallest scale a label is shrunk to.
    static constexpr float kSmallestScale = 0.7f;

    std::vector<PlacedLabel> placed;  // same index as the input
    std::vector<std::size_t> order;   // indices, in the order to draw

    static WorldLabelLayout Place(const std::vector<WorldLabel>& labels);

    // The screen box of label i as placed (min and max corners).
    static void Box(const WorldLabel& label, const PlacedLabel& p, Vec2& lo, Vec2& hi);
};

}  // namespace engine
