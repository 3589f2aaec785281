// The interface font's atlas: each size's glyphs exactly as a plain ImGui
// atlas rasterises them, and beside each an outline laid out like it (same
// advance) whose quad puts its ink round the glyph's by the outline's reach.
#include "engine/ui/InterfaceFonts.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/ui/ImGuiLayer.h"

namespace {

struct Pixels {
    const ImFontAtlas* atlas;
    int x0, y0, w, h;
    int At(int x, int y) const { return atlas->TexPixelsAlpha8[(y0 + y) * atlas->TexWidth + x0 + x]; }
};

Pixels PixelsOf(const ImFontAtlas& atlas, const ImFontGlyph& g) {
    const float tw = static_cast<float>(atlas.TexWidth), th = static_cast<float>(atlas.TexHeight);
    const int x0 = static_cast<int>(std::lround(g.U0 * tw)), y0 = static_cast<int>(std::lround(g.V0 * th));
    return {&atlas, x0, y0, static_cast<int>(std::lround(g.U1 * tw)) - x0,
            static_cast<int>(std::lround(g.V1 * th)) - y0};
}

// The inked box of a glyph in font pixels, through its quad.
struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Box InkOf(const ImFontAtlas& atlas, const ImFontGlyph& g, int oversampleH) {
    const Pixels p = PixelsOf(atlas, g);
    Box b;
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x)
            if (p.At(x, y) >= 128) {
                const float fx = g.X0 + static_cast<float>(x) / static_cast<float>(oversampleH);
                const float fy = g.Y0 + static_cast<float>(y);
                b = {std::min(b.x0, fx), std::min(b.y0, fy), std::max(b.x1, fx), std::max(b.y1, fy)};
            }
    return b;
}

class InterfaceFontsTest : public testing::TestWithParam<float> {};

TEST_P(InterfaceFontsTest, GlyphsAsRasterisedWithOutlinesRoundThem) {
    const std::string path = engine::ImGuiLayer::kDefaultFontPath;
    std::ifstream file(path, std::ios::binary);
    if (!file) GTEST_SKIP() << "no interface font on this machine";
    std::vector<char> data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};

    const float size = GetParam();
    const int sx = engine::InterfaceFonts::OversampleFor(size);
    auto fonts = engine::InterfaceFonts::Build(path, {size});
    ASSERT_TRUE(fonts->Loaded());
    ASSERT_EQ(fonts->Fonts().size(), 1u);
    ImFont* fill = fonts->Fonts()[0];
    ImFont* outline = fonts->OutlineOf(fill);
    ASSERT_NE(outline, nullptr);
    EXPECT_EQ(fonts->OutlineOf(outline), nullptr);
    const ImFontAtlas& atlas = fonts->Atlas();
    ASSERT_NE(atlas.TexPixelsAlpha8, nullptr);

    ImFontAtlas plain;
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;
    cfg.OversampleH = sx;
    cfg.OversampleV = 1;
    ImFont* reference = plain.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), size, &cfg);
    ASSERT_TRUE(plain.Build());
    EXPECT_FLOAT_EQ(fill->Ascent, reference->Ascent);
    EXPECT_FLOAT_EQ(fill->Descent, reference->Descent);

    const float reach = std::max(1.f, engine::InterfaceFonts::kOutlineFraction * size);
    const float drop = engine::InterfaceFonts::kDropFraction * reach;
    for (const char ch : std::string(" Hg.W@%i1~")) {
        SCOPED_TRACE(std::string("glyph '") + ch + "'");
        const auto cp = static_cast<ImWchar>(ch);
        const ImFontGlyph* want = reference->FindGlyphNoFallback(cp);
        const ImFontGlyph* f = fill->FindGlyphNoFallback(cp);
        const ImFontGlyph* o = outline->FindGlyphNoFallback(cp);
        ASSERT_NE(want, nullptr);
        ASSERT_NE(f, nullptr);
        ASSERT_NE(o, nullptr);
        EXPECT_FLOAT_EQ(f->AdvanceX, want->AdvanceX);
        EXPECT_FLOAT_EQ(o->AdvanceX, want->AdvanceX);
        EXPECT_EQ(f->Visible, want->Visible);
        EXPECT_EQ(o->Visible, want->Visible);
        if (!want->Visible) continue;

        // The fill: the same quad and the same pixels.
        EXPECT_FLOAT_EQ(f->X0, want->X0);
        EXPECT_FLOAT_EQ(f->Y0, want->Y0);
        EXPECT_FLOAT_EQ(f->X1, want->X1);
        EXPECT_FLOAT_EQ(f->Y1, want->Y1);
        const Pixels got = PixelsOf(atlas, *f), ref = PixelsOf(plain, *want);
        ASSERT_EQ(got.w, ref.w);
        ASSERT_EQ(got.h, ref.h);
        int differing = 0;
        for (int y = 0; y < ref.h; ++y)
            for (int x = 0; x < ref.w; ++x) differing += got.At(x, y) != ref.At(x, y);
        EXPECT_EQ(differing, 0);

        // The outline: as many atlas pixels to a font pixel as the fill, its
        // ink reaching past the fill's by the outline's reach, lower by the drop.
        const Pixels op = PixelsOf(atlas, *o);
        EXPECT_NEAR((o->X1 - o->X0) * static_cast<float>(sx), static_cast<float>(op.w), 0.01f);
        EXPECT_NEAR(o->Y1 - o->Y0, static_cast<float>(op.h), 0.01f);
        // (Measured where ink is half on: the rim's soft edge, darkened as
        // piled-up copies would be, goes up to a pixel and a half further.)
        const Box in = InkOf(atlas, *f, sx), out = InkOf(atlas, *o, sx);
        const struct {
            const char* side;
            float past, want;
        } sides[] = {{"left", in.x0 - out.x0, reach},
                     {"right", out.x1 - in.x1, reach},
                     {"top", in.y0 - out.y0, reach - drop},
                     {"bottom", out.y1 - in.y1, reach + drop}};
        for (const auto& side : sides) {
            EXPECT_GE(side.past, side.want - 1.f) << side.side;
            EXPECT_LE(side.past, side.want + 1.5f) << side.side;
        }
    }
}

// The smallest size (an outline of a whole pixel, more than its fraction),
// the game's sizes, one past the largest.
INSTANTIATE_TEST_SUITE_P(Sizes, InterfaceFontsTest, testing::Values(9.f, 24.f, 48.f, 96.f, 160.f),
                         [](const testing::TestParamInfo<float>& param) {
                             return "Px" + std::to_string(static_cast<int>(param.param));
                         });

TEST(InterfaceFontsFile, AFileThatIsNoFontLoadsNothingAndSaysWhy) {
    struct Case {
        std::string file, content, problem;
    };
    const std::vector<Case> cases = {
        {"no-such-font.ttf", "", "cannot be read"},
        {"empty.ttf", "-", "cannot be read"},
        {"text.ttf", "this is not a TrueType file", "is not a TrueType or OpenType font"},
    };
    for (const Case& c : cases) {
        const std::string path = testing::TempDir() + "/" + c.file;
        if (c.content == "-")
            std::ofstream{path};
        else if (!c.content.empty())
            std::ofstream(path) << c.content;
        SCOPED_TRACE(path);
        auto fonts = engine::InterfaceFonts::Build(path, {24.f, 48.f});
        EXPECT_FALSE(fonts->Loaded());
        EXPECT_TRUE(fonts->Fonts().empty());
        EXPECT_EQ(fonts->FontPath(), path);
        EXPECT_EQ(fonts->Problem(), c.problem);
    }
}

}  // namespace
