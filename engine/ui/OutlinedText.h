#pragma once
// The game's text: bold glyphs with a dark outline all round, readable over
// any background. Lines are centred on a point: horizontally each line on
// its own, vertically the block of lines by the middle of its capitals (so
// digits, which have no descenders, sit visually centred).
#include <string_view>

#include <imgui.h>

namespace engine {

class OutlinedText {
public:
    // Outline width as a fraction of the glyph size, and never under a pixel.
    static constexpr float kOutlineFraction = 0.07f;

    // Size of text at pixelSize: widest line by lines times pixelSize.
    static ImVec2 Measure(ImFont* font, float pixelSize, std::string_view text);
    // centre in ImGui coordinates (top-left origin). Colours are straight
    // (not premultiplied) RGBA.
    static void Draw(ImDrawList* list, ImFont* font, float pixelSize, const ImVec2& centre,
                     std::string_view text, const ImVec4& fill, const ImVec4& outline);
};

}  // namespace engine
