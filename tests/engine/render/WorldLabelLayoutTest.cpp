// World labels laid out on screen: none covers another, the important ones
// (a higher draw order, then the nearer) keep their place and end on top.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/WorldLabelLayout.h"

using engine::Vec2;
using engine::WorldLabel;
using engine::WorldLabelLayout;

namespace {
// Compares the boxes as placed, with the moved centre and the scale taken into account by Box. The
// comparisons are strict, so labels that only touch do not overlap.
bool Overlap(const WorldLabel& a, const engine::PlacedLabel& pa, const WorldLabel& b,
             const engine::PlacedLabel& pb) {
    Vec2 alo, ahi, blo, bhi;
    WorldLabelLayout::Box(a, pa, alo, ahi);
    WorldLabelLayout::Box(b, pb, blo, bhi);
    return alo.x < bhi.x && blo.x < ahi.x && alo.y < bhi.y && blo.y < ahi.y;
}
}  // namespace

TEST(WorldLabelLayout, LeavesNoOverlapAndKeepsTheImportantLabelsInPlaceOnTop) {
    const Vec2 digit{40.f, 44.f};
    struct Case {
        const char* name;
        std::vector<WorldLabel> labels;
        std::vector<std::size_t> keepPlace;  // drawn where they float, at full size
        std::size_t drawnLast;
    };
    // Each label is given as centre, size, distance and draw order. In the column case the centres
    // are 40 and 35 apart while a label is 44 high, so neighbours collide until the farther ones
    // give way. In the carried case draw order 1 wins although its distance is 9 against 5.
    const Case cases[] = {
        {"apart: nothing moves",
         {{{100.f, 100.f}, digit, 5.f, 0}, {{300.f, 100.f}, digit, 6.f, 0}},
         {0, 1},
         0},
        {"the nearer of two stacked labels stays",
         {{{100.f, 120.f}, digit, 9.f, 0}, {{104.f, 100.f}, digit, 5.f, 0}},
         {1},
         1},
        {"a carried label stays on top of a nearer one",
         {{{100.f, 100.f}, digit, 5.f, 0}, {{110.f, 110.f}, digit, 9.f, 1}},
         {1},
         1},
        {"a full row of three in a column, far to near",
         {{{200.f, 240.f}, digit, 12.f, 0},
          {{200.f, 200.f}, digit, 10.f, 0},
          {{200.f, 165.f}, digit, 8.f, 0}},
         {2},
         2},
        {"same spot, same depth: the first keeps it",
         {{{50.f, 50.f}, digit, 7.f, 0}, {{50.f, 50.f}, digit, 7.f, 0}},
         {0},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorldLabelLayout layout = WorldLabelLayout::Place(c.labels);
        // These two must stop the test on failure, because the loops below index placed and order
        // by label number.
        ASSERT_EQ(layout.placed.size(), c.labels.size());
        ASSERT_EQ(layout.order.size(), c.labels.size());
        // The order is drawn front to back of the list, so its last entry ends on top.
        EXPECT_EQ(layout.order.back(), c.drawnLast);
        for (std::size_t i = 0; i < c.labels.size(); ++i) {
            EXPECT_GE(layout.placed[i].scale, WorldLabelLayout::kSmallestScale);
            const Vec2 drift = glm::abs(layout.placed[i].centre - c.labels[i].centre);
            // A label may leave its place by at most its own size along each axis, so it still
            // reads as belonging to its object. The small margin allows for float rounding.
            EXPECT_LE(drift.y, c.labels[i].size.y + 1e-3f)
                << "label " << i << " drifts no more than its size";
            EXPECT_LE(drift.x, c.labels[i].size.x + 1e-3f) << "label " << i;
            // Starting at i + 1 tests each pair once.
            for (std::size_t j = i + 1; j < c.labels.size(); ++j)
                EXPECT_FALSE(Overlap(c.labels[i], layout.placed[i], c.labels[j], layout.placed[j]))
                    << i << " and " << j;
        }
        for (const std::size_t k : c.keepPlace) {
            EXPECT_FLOAT_EQ(layout.placed[k].scale, 1.f) << "label " << k;
            EXPECT_FLOAT_EQ(layout.placed[k].centre.x, c.labels[k].centre.x);
            EXPECT_FLOAT_EQ(layout.placed[k].centre.y, c.labels[k].centre.y);
        }
    }
}

TEST(WorldLabelLayout, ALabelWithNoFreePlaceTakesTheLeastCoveredOne) {
    // A label boxed in by a wall of important ones still gets a place (and
    // is drawn under them).
    const Vec2 wide{400.f, 40.f};
    // Label 0 loses on both counts: draw order 0 against 1, and distance 9 against 1.
    std::vector<WorldLabel> labels = {{{200.f, 100.f}, {40.f, 40.f}, 9.f, 0}};
    // Centres at 100, 130, 160 and 190 with a height of 40 make neighbours overlap by 10 where
    // they float, so the wall labels also compete with each other for room.
    for (int k = 0; k < 4; ++k)
        labels.push_back({{200.f, 100.f + 30.f * static_cast<float>(k)}, wide, 1.f, 1});
    const WorldLabelLayout layout = WorldLabelLayout::Place(labels);
    EXPECT_EQ(layout.order.front(), 0u);
    // With no free place the label ends at the smallest allowed scale, not at full size.
    EXPECT_FLOAT_EQ(layout.placed[0].scale, WorldLabelLayout::kSmallestScale);
}
