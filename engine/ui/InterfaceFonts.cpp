#include "engine/ui/InterfaceFonts.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string_view>

#include "engine/ui/OutlineBake.h"

namespace engine {

namespace {

// The glyphs the game's texts use: printable Basic Latin, the multiplication
// sign and the general punctuation (dashes, quotes, the ellipsis); baking the
// rest of Latin-1 at every size only slowed the start. Zero-terminated pairs.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x007E, 0x00D7, 0x00D7, 0x2010, 0x2027, 0};
// The final atlas rasterises only the space itself; every other glyph is a
// rectangle filled from the first atlas.
constexpr ImWchar kSpaceOnly[] = {0x0020, 0x0020, 0};

std::vector<char> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return {};
    const std::streamoff size = file.tellg();
    if (size <= 0) return {};
    std::vector<char> data(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(data.data(), size)) return {};
    return data;
}

// The signatures a TrueType or OpenType file (or a collection) starts with.
// ImGui's rasteriser aborts the program on anything else.
bool LooksLikeAFont(const std::vector<char>& data) {
    if (data.size() < 12) return false;
    const std::string_view tag(data.data(), 4);
    return tag == std::string_view("\0\1\0\0", 4) || tag == "true" || tag == "OTTO" || tag == "ttcf";
}

ImFontConfig ConfigFor(float size) {
    ImFontConfig cfg;
    // Large glyphs gain nothing from horizontal oversampling; it would only
    // triple the atlas.
    cfg.OversampleH = InterfaceFonts::OversampleFor(size);
    cfg.OversampleV = 1;
    return cfg;
}

// Clear pixels right of and below each rectangle of the final atlas.
constexpr int kPad = 1;

// ImGui copies a font file it does not own for every font added (the file is
// most of a megabyte): it is told that it owns the file while the font is
// added, and that it does not once it is (the flag is read again only when
// the atlas lets its inputs go).
ImFont* AddFont(ImFontAtlas& atlas, const std::vector<char>& data, float size, const ImWchar* ranges) {
    ImFontConfig cfg = ConfigFor(size);
    cfg.FontDataOwnedByAtlas = true;
    ImFont* font = atlas.AddFontFromMemoryTTF(const_cast<char*>(data.data()), static_cast<int>(data.size()),
                                              size, &cfg, ranges);
    for (ImFontConfig& added : atlas.ConfigData) added.FontDataOwnedByAtlas = false;
    return font;
}

// A glyph's rectangle in its atlas's pixels.
struct AtlasRect {
    int x = 0, y = 0, w = 0, h = 0;
};

AtlasRect RectOf(const ImFontAtlas& atlas, const ImFontGlyph& g) {
    const float tw = static_cast<float>(atlas.TexWidth), th = static_cast<float>(atlas.TexHeight);
    const int x0 = static_cast<int>(std::lround(g.U0 * tw)), y0 = static_cast<int>(std::lround(g.V0 * th));
    return {x0, y0, static_cast<int>(std::lround(g.U1 * tw)) - x0,
            static_cast<int>(std::lround(g.V1 * th)) - y0};
}

// The glyph's texture coordinates: the rectangle's pixels, not its padding.
void SetUv(const ImFontAtlas& atlas, ImFontGlyph& g, const AtlasRect& r) {
    g.U0 = static_cast<float>(r.x) * atlas.TexUvScale.x;
    g.V0 = static_cast<float>(r.y) * atlas.TexUvScale.y;
    g.U1 = static_cast<float>(r.x + r.w) * atlas.TexUvScale.x;
    g.V1 = static_cast<float>(r.y + r.h) * atlas.TexUvScale.y;
}

ImFontGlyph* GlyphOf(ImFont* font, unsigned codepoint) {
    for (ImFontGlyph& g : font->Glyphs)
        if (g.Codepoint == codepoint) return &g;
    return nullptr;
}

// One glyph of one size on its way into the final atlas.
struct Placed {
    std::size_t size;  // index into the sizes
    unsigned codepoint;
    AtlasRect from;  // in the first atlas
    int fillRect, outlineRect;
};

}  // namespace

InterfaceFonts::InterfaceFonts() : atlas_(std::make_unique<ImFontAtlas>()) {}

InterfaceFonts::~InterfaceFonts() = default;

std::unique_ptr<InterfaceFonts> InterfaceFonts::Build(const std::string& fontPath,
                                                      const std::vector<float>& sizes) {
    std::unique_ptr<InterfaceFonts> fonts(new InterfaceFonts);
    fonts->fontPath_ = fontPath;
    const std::vector<char> data = ReadFile(fontPath);
    if (data.empty())
        fonts->problem_ = "cannot be read";
    else if (!LooksLikeAFont(data))
        fonts->problem_ = "is not a TrueType or OpenType font";
    else if (sizes.empty() || !fonts->BuildFrom(data, sizes))
        fonts->problem_ = "could not be rasterised";
    if (!fonts->problem_.empty()) {
        fonts->fonts_.clear();
        fonts->outlines_.clear();
        fonts->atlas_ = std::make_unique<ImFontAtlas>();
    }
    return fonts;
}

std::future<std::unique_ptr<InterfaceFonts>> InterfaceFonts::Start(const std::string& fontPath,
                                                                   const std::vector<float>& sizes) {
    return std::async(std::launch::async, [fontPath, sizes] { return Build(fontPath, sizes); });
}

ImFont* InterfaceFonts::OutlineOf(const ImFont* font) const {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        if (fonts_[i] == font) return outlines_[i];
    return nullptr;
}

bool InterfaceFonts::BuildFrom(const std::vector<char>& data, const std::vector<float>& sizes) {
    // Rasterise: every glyph at every size, once.
    ImFontAtlas first;
    first.Flags |= ImFontAtlasFlags_NoMouseCursors | ImFontAtlasFlags_NoBakedLines;
    std::vector<ImFont*> rasterised;
    for (float size : sizes) {
        ImFont* font = AddFont(first, data, size, kGlyphRanges);
        if (!font) return false;
        rasterised.push_back(font);
    }
    if (!first.Build()) return false;

    // Lay out: each glyph and its outline as rectangles of the final atlas.
    std::vector<OutlineBake> bakes;
    std::vector<Placed> placed;
    ImFontAtlas& atlas = *atlas_;
    atlas.Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    for (std::size_t s = 0; s < sizes.size(); ++s) {
        const ImFontConfig cfg = ConfigFor(sizes[s]);
        const float reach = std::max(1.f, kOutlineFraction * sizes[s]);
        bakes.emplace_back(reach, kDropFraction * reach, cfg.OversampleH);
        ImFont* fill = AddFont(atlas, data, sizes[s], kSpaceOnly);
        ImFont* outline = AddFont(atlas, data, sizes[s], kSpaceOnly);
        if (!fill || !outline) return false;
        fonts_.push_back(fill);
        outlines_.push_back(outline);
        for (const ImFontGlyph& g : rasterised[s]->Glyphs) {
            if (g.Codepoint == ' ') continue;
            const AtlasRect from = g.Visible ? RectOf(first, g) : AtlasRect{};
            const auto cp = static_cast<ImWchar>(g.Codepoint);
            // ImGui packs these rectangles edge to edge: each has a clear
            // column and row beyond its pixels, so that sampling between
            // pixels at a quad's edge never reads a neighbour's.
            const int w = from.w + kPad, h = from.h + kPad;
            const int ow = bakes[s].OutlineWidth(from.w) + kPad, oh = bakes[s].OutlineHeight(from.h) + kPad;
            placed.push_back({s, g.Codepoint, from, atlas.AddCustomRectFontGlyph(fill, cp, w, h, g.AdvanceX),
                              atlas.AddCustomRectFontGlyph(outline, cp, ow, oh, g.AdvanceX)});
        }
    }
    if (!atlas.Build()) return false;

    // Fill in: the glyphs copied, their outlines baked, their quads those of
    // the first atlas (a rectangle's glyph is its size in atlas pixels, which
    // an oversampled font's is not).
    unsigned char* to = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&to, &width, &height);
    const unsigned char* pixels = first.TexPixelsAlpha8;
    const int stride = first.TexWidth;
    for (const Placed& p : placed) {
        const ImFontGlyph& source =
            *rasterised[p.size]->FindGlyphNoFallback(static_cast<ImWchar>(p.codepoint));
        ImFontGlyph* fill = GlyphOf(fonts_[p.size], p.codepoint);
        ImFontGlyph* outline = GlyphOf(outlines_[p.size], p.codepoint);
        if (!fill || !outline) return false;
        const ImFontAtlasCustomRect& f = *atlas.GetCustomRectByIndex(p.fillRect);
        const ImFontAtlasCustomRect& o = *atlas.GetCustomRectByIndex(p.outlineRect);
        const unsigned char* glyph = pixels + p.from.y * stride + p.from.x;
        for (int y = 0; y < p.from.h; ++y)
            std::memcpy(to + (f.Y + y) * width + f.X, glyph + y * stride, static_cast<std::size_t>(p.from.w));
        OutlineBake& bake = bakes[p.size];
        bake.Bake(glyph, p.from.w, p.from.h, stride, to + o.Y * width + o.X, width);

        const float sx = static_cast<float>(ConfigFor(sizes[p.size]).OversampleH);
        const float mx = static_cast<float>(bake.MarginX()) / sx;
        fill->X0 = source.X0, fill->Y0 = source.Y0, fill->X1 = source.X1, fill->Y1 = source.Y1;
        outline->X0 = source.X0 - mx, outline->X1 = source.X1 + mx;
        outline->Y0 = source.Y0 - static_cast<float>(bake.MarginTop());
        outline->Y1 = source.Y1 + static_cast<float>(bake.MarginBottom());
        SetUv(atlas, *fill, {f.X, f.Y, p.from.w, p.from.h});
        SetUv(atlas, *outline, {o.X, o.Y, bake.OutlineWidth(p.from.w), bake.OutlineHeight(p.from.h)});
        fill->Visible = outline->Visible = source.Visible;
    }
    // The file's bytes go with the caller: the atlas forgets them.
    atlas.ClearInputData();
    return true;
}

}  // namespace engine
