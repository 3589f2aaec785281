/*
 * Checks where a widget's rect lands on screens of several sizes. One parameterised test copies a
 * row's anchor, pivot, offset and size into a RectLayout and compares ComputeRect with the
 * expected corner and size in screen pixels. A separate test pins ScaleFor, the uniform factor
 * from reference pixels to screen pixels that those expected rects build on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectLayout.h"
#include "support/TestWorld.h"

using engine::RectLayout;
using engine::Vec2;

namespace {

struct LayoutCase {
    const char* name;
    Vec2 screen;
    Vec2 anchor;
    Vec2 pivot;
    Vec2 offset;
    Vec2 size;
    Vec2 expectMin;
    Vec2 expectSize;
};

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// The corner is anchor * screen + offset * scale - pivot * size * scale. For TopRightInsetDouble
// the scale is 2, so x is 1080 - 40 - 200 = 840 and y is 1920 - 40 - 100 = 1780. On the empty
// screen the scale is 0, which collapses offset and size to nothing.
TEST_P(Layout, RectOnScreen) {
    const LayoutCase& c = GetParam();
    testing_support::TestWorld w;
    auto& layout = w.scene.CreateObject("Widget").AddComponent<RectLayout>();
    layout.anchor = c.anchor;
    layout.pivot = c.pivot;
    layout.offset = c.offset;
    layout.size = c.size;
    const engine::ScreenRect r = layout.ComputeRect(c.screen);
    EXPECT_NEAR(r.min.x, c.expectMin.x, 1e-3f);
    EXPECT_NEAR(r.min.y, c.expectMin.y, 1e-3f);
    EXPECT_NEAR(r.size.x, c.expectSize.x, 1e-3f);
    EXPECT_NEAR(r.size.y, c.expectSize.y, 1e-3f);
}

// Reference screen 540 x 960: one reference pixel is one pixel.
// 1080 x 1920: twice as large everywhere. 1920 x 1080 (landscape window):
// the reference screen fits by height, factor 1080 / 960 = 1.125.
INSTANTIATE_TEST_SUITE_P(
    Screens, Layout,
    ::testing::Values(
        LayoutCase{"CentredReference",
                   {540, 960},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 50},
                   {220, 455},
                   {100, 50}},
        LayoutCase{"TopRightInsetReference",
                   {540, 960},
                   {1, 1},
                   {1, 1},
                   {-20, -20},
                   {100, 50},
                   {420, 890},
                   {100, 50}},
        LayoutCase{"BottomLeftReference", {540, 960}, {0, 0}, {0, 0}, {10, 30}, {80, 80}, {10, 30}, {80, 80}},
        LayoutCase{"TopRightInsetDouble",
                   {1080, 1920},
                   {1, 1},
                   {1, 1},
                   {-20, -20},
                   {100, 50},
                   {840, 1780},
                   {200, 100}},
        LayoutCase{"CentredLandscape",
                   {1920, 1080},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 40},
                   {100, 100},
                   {903.75f, 528.75f},
                   {112.5f, 112.5f}},
        LayoutCase{"EmptyScreen", {0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {100, 100}, {0, 0}, {0, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

// The factor is the smaller of width / 540 and height / 960, so the whole reference screen fits.
// For 1080 x 960 the ratios are 2 and 1, giving 1; for 270 x 1920 they are 0.5 and 2, giving 0.5.
TEST(RectLayoutScale, UniformAndFitsTheReferenceScreen) {
    EXPECT_FLOAT_EQ(RectLayout::ScaleFor({540, 960}), 1.f);
    EXPECT_FLOAT_EQ(RectLayout::ScaleFor({1080, 1920}), 2.f);
    EXPECT_FLOAT_EQ(RectLayout::ScaleFor({1080, 960}), 1.f) << "wider than portrait: height decides";
    EXPECT_FLOAT_EQ(RectLayout::ScaleFor({270, 1920}), 0.5f) << "taller than portrait: width decides";
}

}  // namespace
