/*
 * Measures and draws text of one or more lines, centred on a point, into an ImGui draw list.
 * Measuring and drawing split the text the same way and space lines pixelSize apart. A line's rim
 * goes down before its fill: one run of the outline font where that serves, otherwise a ring of
 * shifted copies of the plain font.
 */
#include "engine/ui/OutlinedText.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {

// Empty text still gives one empty line, and a trailing newline gives an empty last one, so the
// calls to fn match LineCount.
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn) {
    std::size_t start = 0;
    int index = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        fn(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), index++);
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

int LineCount(std::string_view text) {
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Middle of a capital below the line's top, as a fraction of the font size.
float CapMiddle(const ImFont* font) {
    // Glyph corners are in pixels at FontSize; dividing by it gives a fraction that holds at any
    // drawn size.
    if (const ImFontGlyph* g = font->FindGlyph('H'); g && font->FontSize > 0.f)
        return 0.5f * (g->Y0 + g->Y1) / font->FontSize;
    return 0.5f;
}

}  // namespace

ImVec2 OutlinedText::Measure(ImFont* font, float pixelSize, std::string_view text) {
    float width = 0.f;
    ForEachLine(text, [&](std::string_view line, int) {
        width = std::max(
            width, font->CalcTextSizeA(pixelSize, FLT_MAX, 0.f, line.data(), line.data() + line.size()).x);
    });
    return {width, pixelSize * static_cast<float>(LineCount(text))};
}

void OutlinedText::Draw(ImDrawList* list, ImFont* font, ImFont* outlineFont, float pixelSize,
                        const ImVec2& centre, std::string_view text, const ImVec4& fill,
                        const ImVec4& outline) {
    if (text.empty() || pixelSize <= 0.f || (fill.w <= 0.f && outline.w <= 0.f)) return;
    const float thickness = std::max(1.f, pixelSize * kOutlineFraction);
    // Baked glyphs shrink with the text, so once the rim would fall under a pixel the stamps take
    // over, as their offset is held at one pixel.
    const bool baked = outlineFont && pixelSize * kOutlineFraction >= 1.f;
    const ImU32 fillColour = ImGui::ColorConvertFloat4ToU32(fill);
    // The stamps pile up: where two or more cover a pixel (most of the
    // rim) it is as opaque as two of them. The baked rim is drawn once, so
    // it is given that opacity.
    const ImU32 outlineColour = ImGui::ColorConvertFloat4ToU32(
        baked ? ImVec4{outline.x, outline.y, outline.z, 1.f - (1.f - outline.w) * (1.f - outline.w)}
              : outline);
    // Centres the capitals, not the line boxes: two lines at size 20 with CapMiddle 0.5 start 20
    // above centre.y, putting their middles 10 above and 10 below it.
    const float top =
        centre.y - pixelSize * (static_cast<float>(LineCount(text) - 1) * 0.5f + CapMiddle(font));

    ForEachLine(text, [&](std::string_view line, int index) {
        if (line.empty()) return;
        const char* b = line.data();
        const char* e = b + line.size();
        const float width = font->CalcTextSizeA(pixelSize, FLT_MAX, 0.f, b, e).x;
        const ImVec2 at{std::round(centre.x - width * 0.5f),
                        std::round(top + pixelSize * static_cast<float>(index))};
        if (outline.w > 0.f && baked) {
            list->AddText(outlineFont, pixelSize, at, outlineColour, b, e);
        } else if (outline.w > 0.f) {
            constexpr int kStamps = 12;
            for (int i = 0; i < kStamps; ++i) {
                const float a = 6.2831853f * static_cast<float>(i) / kStamps;
                // With thickness 1 the lowest stamp (i = 3) sits 1.35 pixels down and the highest
                // (i = 9) 0.65 up.
                const ImVec2 p{at.x + std::cos(a) * thickness,
                               at.y + std::sin(a) * thickness + thickness * InterfaceFonts::kDropFraction};
                list->AddText(font, pixelSize, p, outlineColour, b, e);
            }
        }
        list->AddText(font, pixelSize, at, fillColour, b, e);
    });
}

}  // namespace engine
