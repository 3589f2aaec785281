#pragma once
// The game's text: bold glyphs with a dark outline all round, readable over
// any background. The outline is one run of the font's outlined glyphs
// (InterfaceFonts) under the fill. Lines are centred on a point: horizontally each line on
// its own, vertically the block of lines by the middle of its capitals (so
// digits, which have no descenders, sit visually centred).
#include <string_view>

#include <imgui.h>

#include "engine/ui/InterfaceFonts.h"

namespace engine {

class OutlinedText {
public:
    // Outline width as a fraction of the glyph size, and never under a pixel.
    static constexpr float kOutlineFraction = InterfaceFonts::kOutlineFraction;

    // Size of text at pixelSize: widest line by lines times pixelSize.
    static ImVec2 Measure(ImFont* font, float pixelSize, std::string_view text);
    // centre in ImGui coordinates (top-left origin). Colours are straight
    // (not premultiplied) RGBA. outlineFont holds font's outlined glyphs;
    // without it, and for text so small that its outline is wider than the
    // baked one (a pixel), the outline is the text stamped around a circle.
    static void Draw(ImDrawList* list, ImFont* font, ImFont* outlineFont, float pixelSize,
                     const ImVec2& centre, std::string_view text, const ImVec4& fill, const ImVec4& outline);
};

}  // namespace engine
