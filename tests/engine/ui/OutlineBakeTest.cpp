// A glyph's baked outline: the glyph grown by the outline's reach, a little
// lower, inside a clear border, and nothing written outside its rectangle.
#include "engine/ui/OutlineBake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Glyph {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // rows of width
};

Glyph Filled(int width, int height, std::uint8_t value) {
    return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), value)};
}

// A bold stroke with soft edges, as a rasteriser gives them: full in the
// middle, a half-covered column either side and a faint row on top.
Glyph SoftBar() {
    Glyph g = Filled(6, 12, 255);
    for (int y = 0; y < 12; ++y) g.pixels[y * 6] = g.pixels[y * 6 + 5] = 128;
    for (int x = 0; x < 6; ++x) g.pixels[x] = 40;
    return g;
}

// An L: a tall stroke and a foot, one pixel thin.
Glyph Ell() {
    Glyph g = Filled(7, 9, 0);
    for (int y = 0; y < 9; ++y) g.pixels[y * 7] = 255;
    for (int x = 0; x < 7; ++x) g.pixels[8 * 7 + x] = 255;
    return g;
}

struct Case {
    std::string name;
    Glyph glyph;
    float radius, drop;  // font pixels
    int oversampleH;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class OutlineBakeTest : public testing::TestWithParam<Case> {};

TEST_P(OutlineBakeTest, GrowsTheGlyphByItsReachInsideAClearBorder) {
    const Case& c = GetParam();
    engine::OutlineBake bake(c.radius, c.drop, c.oversampleH);
    const int w = bake.OutlineWidth(c.glyph.width), h = bake.OutlineHeight(c.glyph.height);
    ASSERT_GT(w, c.glyph.width);
    ASSERT_GT(h, c.glyph.height);
    // Written into the middle of a bigger, marked buffer.
    constexpr std::uint8_t kMark = 0xA5;
    const int stride = w + 5, rows = h + 2;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(stride * rows), kMark);
    std::uint8_t* out = &buffer[static_cast<std::size_t>(stride + 2)];
    bake.Bake(c.glyph.pixels.data(), c.glyph.width, c.glyph.height, c.glyph.width, out, stride);

    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < stride; ++x) {
            const bool inside = x >= 2 && x < 2 + w && y >= 1 && y < 1 + h;
            if (!inside) ASSERT_EQ(buffer[static_cast<std::size_t>(y * stride + x)], kMark) << x << "," << y;
        }
    auto at = [&](int x, int y) { return static_cast<int>(out[y * stride + x]); };
    for (int x = 0; x < w; ++x) ASSERT_EQ(at(x, 0) + at(x, h - 1), 0) << "ink on the top or bottom edge";
    for (int y = 0; y < h; ++y) ASSERT_EQ(at(0, y) + at(w - 1, y), 0) << "ink on a side edge";

    // Distances in font pixels from an output pixel to the nearest glyph
    // pixel at least this inked, the glyph moved down by the drop.
    const float sx = static_cast<float>(c.oversampleH);
    const float reach = std::max(1.f, c.radius);
    auto nearest = [&](int x, int y, int ink) {
        float best = 1e9f;
        for (int gy = 0; gy < c.glyph.height; ++gy)
            for (int gx = 0; gx < c.glyph.width; ++gx) {
                if (c.glyph.pixels[gy * c.glyph.width + gx] < ink) continue;
                const float dx = static_cast<float>(x - bake.MarginX() - gx) / sx;
                const float dy = static_cast<float>(y - bake.MarginTop() - gy) - c.drop;
                best = std::min(best, std::sqrt(dx * dx + dy * dy));
            }
        return best;
    };
    int inked = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (at(x, y) > 0) ++inked;
            if (nearest(x, y, 255) <= reach - 0.5f)
                EXPECT_EQ(at(x, y), 255) << "uncovered at " << x << "," << y;
            if (nearest(x, y, 1) > reach + 1.f)
                EXPECT_EQ(at(x, y), 0) << "ink too far out at " << x << "," << y;
        }
    // The outline is more than the glyph: a ring all round it.
    int glyphInk = 0;
    for (std::uint8_t p : c.glyph.pixels) glyphInk += p > 0;
    if (glyphInk > 0)
        EXPECT_GT(inked, glyphInk + 2 * (c.glyph.width + c.glyph.height));
    else
        EXPECT_EQ(inked, 0);
}

INSTANTIATE_TEST_SUITE_P(Glyphs, OutlineBakeTest,
                         testing::Values(Case{"DotAtTheSmallestReach", Filled(1, 1, 255), 1.f, 0.35f, 1},
                                         Case{"ReachUnderAPixelIsAPixel", Filled(3, 4, 255), 0.4f, 0.14f, 1},
                                         Case{"SoftBarOversampled", SoftBar(), 1.68f, 0.59f, 2},
                                         Case{"SoftBarAtTheLargestSize", SoftBar(), 6.72f, 2.35f, 1},
                                         Case{"ThinEll", Ell(), 3.36f, 1.18f, 1},
                                         Case{"ThinEllOversampled", Ell(), 2.5f, 0.875f, 2},
                                         Case{"BlankGlyph", Filled(4, 5, 0), 3.36f, 1.18f, 1},
                                         Case{"EmptyGlyph", Glyph{}, 6.72f, 2.35f, 1}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
