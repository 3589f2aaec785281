#pragma once
// The interface font at each of its sizes, with the outlined glyphs of each
// (OutlineBake), in one ImGui font atlas whose pixels are ready to upload.
//
// The glyphs are rasterised once, on an atlas of their own; the final atlas
// packs each glyph twice, as it is and outlined, and both are copied in from
// that first one. An outline font has the advances of the font it outlines,
// so ImGui lays out a label's outline exactly like its fill.
//
// Building touches no ImGui context, so it may run on a thread of its own
// (Start) while the window is made; no ImGui context may be created until it
// is done (ImGui counts its allocations in the current context).
#include <future>
#include <memory>
#include <string>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace engine {

class InterfaceFonts {
public:
    // How far an outline reaches past the glyph, as a fraction of the font
    // size (never under a pixel), and how far down it is moved, as a
    // fraction of that reach.
    static constexpr float kOutlineFraction = 0.07f;
    static constexpr float kDropFraction = 0.35f;

    // Reads the TrueType file and builds the atlas at the pixel sizes
    // (ascending). Not Loaded() when the file cannot be read or rasterised.
    static std::unique_ptr<InterfaceFonts> Build(const std::string& fontPath,
                                                 const std::vector<float>& sizes);
    // Build on a thread of its own.
    static std::future<std::unique_ptr<InterfaceFonts>> Start(const std::string& fontPath,
                                                              const std::vector<float>& sizes);
    ~InterfaceFonts();
    InterfaceFonts(const InterfaceFonts&) = delete;
    InterfaceFonts& operator=(const InterfaceFonts&) = delete;

    bool Loaded() const { return !fonts_.empty(); }
    const std::string& FontPath() const { return fontPath_; }
    // Why it is not loaded ("cannot be read", ...); empty when it is.
    const std::string& Problem() const { return problem_; }
    // The atlas, built, with its pixels as one 8-bit channel.
    ImFontAtlas& Atlas() { return *atlas_; }
    // One font a size, ascending, and the outlined glyphs of each.
    const std::vector<ImFont*>& Fonts() const { return fonts_; }
    ImFont* OutlineOf(const ImFont* font) const;

    // Horizontal oversampling the font is rasterised with at a pixel size.
    static int OversampleFor(float size) { return size < 32.f ? 2 : 1; }

private:
    InterfaceFonts();
    bool BuildFrom(const std::vector<char>& data, const std::vector<float>& sizes);

    std::string fontPath_;
    std::string problem_;
    std::unique_ptr<ImFontAtlas> atlas_;
    std::vector<ImFont*> fonts_;
    std::vector<ImFont*> outlines_;  // same order as fonts_
};

}  // namespace engine
