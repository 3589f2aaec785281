#pragma once
// A glyph's outline, drawn once into the font atlas: the glyph's coverage
// grown by a disc (an ellipse in atlas pixels when the font is oversampled
// horizontally) whose centre sits a little below the glyph, so that the
// outline also reads as a drop shadow. Drawn under the fill, it is the dark
// rim of the game's text in one run of glyphs.
//
// The disc is made of one horizontal span per row: the glyph is first
// widened by every half-width a row needs (each widening one pixel further
// than the last), then the rows are laid over one another, each shifted by
// its height; a span's fraction of a pixel is a blend of two widenings, and
// the disc's top and bottom rows count as much as it reaches into them.
// Both passes are byte maxima along rows, which the compiler vectorises.
#include <cstdint>
#include <vector>

namespace engine {

class OutlineBake {
public:
    // radius and drop in font pixels (the atlas's rows); oversampleH atlas
    // columns to a font pixel. A radius under a pixel is taken as one.
    OutlineBake(float radius, float drop, int oversampleH);

    // Atlas pixels the outline's bitmap has past the glyph's on each side:
    // how far it reaches, and a clear pixel beyond.
    int MarginX() const { return marginX_; }
    int MarginTop() const { return marginTop_; }
    int MarginBottom() const { return marginBottom_; }
    int OutlineWidth(int glyphWidth) const { return glyphWidth + 2 * marginX_; }
    int OutlineHeight(int glyphHeight) const { return glyphHeight + marginTop_ + marginBottom_; }

    // glyph: width x height coverage bytes, rows glyphStride apart. out:
    // OutlineWidth x OutlineHeight bytes, rows outStride apart, all written.
    // Keeps its working rows between calls: one bake per thread.
    void Bake(const std::uint8_t* glyph, int width, int height, int glyphStride, std::uint8_t* out,
              int outStride);

private:
    // One row of the disc: the glyph widened by halfWidth columns and frac
    // (of 256) of the next, moved shift rows down, weight (of 256) of it.
    struct Row {
        int shift;
        int halfWidth;
        int frac;
        int weight;
    };
    void Widen(const std::uint8_t* glyph, int width, int height, int glyphStride);

    std::vector<Row> rows_;
    int reach_ = 0;  // the widest row's half-width
    int marginX_ = 0, marginTop_ = 0, marginBottom_ = 0;
    // The glyph widened by 0..reach_ columns: reach_ + 1 copies, each
    // height rows of widenedStride_ bytes with the glyph 2 * marginX_ in.
    std::vector<std::uint8_t> widened_;
    int widenedStride_ = 0;
};

}  // namespace engine
