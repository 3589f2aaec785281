#include "engine/ui/OutlineBake.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Fractions as 0..256.
int Fixed(float f) {
    return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * 256.f));
}

// dst = max(dst, src), byte by byte; the compiler makes it a vector loop.
void MaxInto(std::uint8_t* __restrict dst, const std::uint8_t* __restrict src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = std::max(dst[i], src[i]);
}

std::uint8_t Average(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((a + b + 1) >> 1);
}

// dst = max(dst, lo + quarters / 4 * (hi - lo)), with quarters 1..3: byte
// averages, which the vector units have.
void MaxIntoBetween(std::uint8_t* __restrict dst, const std::uint8_t* __restrict lo,
                    const std::uint8_t* __restrict hi, int quarters, int n) {
    if (quarters == 2) {
        for (int i = 0; i < n; ++i) dst[i] = std::max(dst[i], Average(lo[i], hi[i]));
    } else {
        const std::uint8_t* __restrict near = quarters == 1 ? lo : hi;
        for (int i = 0; i < n; ++i) dst[i] = std::max(dst[i], Average(near[i], Average(lo[i], hi[i])));
    }
}

// dst = max(dst, weight * (lo + frac * (hi - lo))), with hi >= lo.
void MaxIntoWeighted(std::uint8_t* __restrict dst, const std::uint8_t* __restrict lo,
                     const std::uint8_t* __restrict hi, int frac, int weight, int n) {
    for (int i = 0; i < n; ++i) {
        const int between = lo[i] + (((hi[i] - lo[i]) * frac) >> 8);
        dst[i] = std::max(dst[i], static_cast<std::uint8_t>((between * weight) >> 8));
    }
}

// Coverage c as 1 - (1 - c)^2: an edge as dark as two copies of the glyph
// laid over one another, as the outline's stamped copies used to pile up.
// (x + 1 + x / 256) / 256 is x / 255 for every x a byte squared can be.
void PileUp(std::uint8_t* __restrict line, int n) {
    for (int i = 0; i < n; ++i) {
        const int clear = 255 - line[i];
        const int squared = clear * clear;
        line[i] = static_cast<std::uint8_t>(255 - ((squared + 1 + (squared >> 8)) >> 8));
    }
}

}  // namespace

OutlineBake::OutlineBake(float radius, float drop, int oversampleH) {
    const float r = std::max(1.f, radius);
    const float sx = static_cast<float>(std::max(1, oversampleH));
    int top = 0, bottom = 0;
    // Rows half a pixel past the disc still take part, as much as the disc
    // reaches into them.
    for (int v = static_cast<int>(std::floor(drop - r - 0.5f));
         v <= static_cast<int>(std::ceil(drop + r + 0.5f)); ++v) {
        const float d = std::fabs(static_cast<float>(v) - drop);
        const int weight = Fixed(r + 0.5f - d);
        if (weight <= 0) continue;
        // Inside rows' spans end to a quarter of a pixel: all but the
        // disc's top and bottom rows are then byte averages and maxima.
        float half = sx * std::sqrt(std::max(0.f, r * r - d * d));
        if (weight == 256) half = std::round(half * 4.f) / 4.f;
        const int whole = static_cast<int>(std::floor(half));
        const int frac = Fixed(half - static_cast<float>(whole));
        rows_.push_back({v, whole, frac, weight});
        reach_ = std::max(reach_, whole + (frac > 0 ? 1 : 0));
        top = std::min(top, v);
        bottom = std::max(bottom, v);
    }
    // A clear pixel all round: the texture is sampled between pixels, and
    // ink on the rectangle's edge would blend with its neighbour's padding.
    marginX_ = reach_ + 1;
    marginTop_ = 1 - top;
    marginBottom_ = bottom + 1;
}

void OutlineBake::Widen(const std::uint8_t* glyph, int width, int height, int glyphStride) {
    const int m = marginX_;
    widenedStride_ = width + 4 * m;
    const std::size_t level = static_cast<std::size_t>(widenedStride_) * static_cast<std::size_t>(height);
    widened_.assign(level * static_cast<std::size_t>(reach_ + 1), 0);
    for (int y = 0; y < height; ++y)
        std::memcpy(&widened_[static_cast<std::size_t>(y * widenedStride_ + 2 * m)], glyph + y * glyphStride,
                    static_cast<std::size_t>(width));
    // Each copy is the one before widened by a column each way: the first
    // takes three neighbours, later ones two (their spans overlap). The
    // ends stay clear: the glyph is further in than any widening reaches.
    const int inner = widenedStride_ - 2;
    for (int k = 1; k <= reach_; ++k) {
        const std::uint8_t* from = &widened_[level * static_cast<std::size_t>(k - 1)];
        std::uint8_t* to = &widened_[level * static_cast<std::size_t>(k)];
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* __restrict src = from + y * widenedStride_;
            std::uint8_t* __restrict dst = to + y * widenedStride_ + 1;
            for (int x = 0; x < inner; ++x) dst[x] = std::max(src[x], src[x + 2]);
            if (k == 1) MaxInto(dst, src + 1, inner);
        }
    }
}

void OutlineBake::Bake(const std::uint8_t* glyph, int width, int height, int glyphStride, std::uint8_t* out,
                       int outStride) {
    const int w = OutlineWidth(width), h = OutlineHeight(height);
    for (int y = 0; y < h; ++y) std::memset(out + y * outStride, 0, static_cast<std::size_t>(w));
    if (width <= 0 || height <= 0) return;
    Widen(glyph, width, height, glyphStride);
    // Output column x reads widened column x + marginX_ (the glyph sits
    // 2 * marginX_ into the widened rows, marginX_ into the output's).
    const std::size_t level = static_cast<std::size_t>(widenedStride_) * static_cast<std::size_t>(height);
    for (const Row& row : rows_) {
        const std::uint8_t* lo = &widened_[level * static_cast<std::size_t>(row.halfWidth)] + marginX_;
        const std::uint8_t* hi = row.frac > 0 ? lo + level : lo;
        for (int y = 0; y < height; ++y) {
            std::uint8_t* dst = out + (y + marginTop_ + row.shift) * outStride;
            const std::size_t at = static_cast<std::size_t>(y * widenedStride_);
            if (row.weight < 256)
                MaxIntoWeighted(dst, lo + at, hi + at, row.frac, row.weight, w);
            else if (row.frac == 0)
                MaxInto(dst, lo + at, w);
            else
                MaxIntoBetween(dst, lo + at, hi + at, row.frac / 64, w);
        }
    }
    for (int y = 0; y < h; ++y) PileUp(out + y * outStride, w);
}

}  // namespace engine
