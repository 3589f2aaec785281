#pragma once
// Which parts of the screen changed since the last frame, from what each
// frame says it draws where. The screen is cut into square tiles; every
// contribution (a shape's footprint, an interface triangle) names a pixel
// rectangle and a hash of what it draws there, and each tile it overlaps
// folds that hash into its own, in order. A tile whose folded hash differs
// from last frame's changed; so does every tile when the frame-wide key (the
// camera, the light, the size) differs, or after Invalidate.
//
// Contract:
//  - Begin starts a frame; Add and AddGlobal feed it; Resolve ends it and
//    keeps its hashes as the next frame's reference. Resolve before any Add
//    of a frame compares an empty frame. After SealGlobal, a frame already
//    known to be whole takes no more contributions.
//  - A contribution must cover every pixel its drawing can touch; one that
//    reaches past the screen is clipped to it, an empty one still counts for
//    the tiles at its corner (so a shape shrinking to nothing is redrawn).
//  - The regions are whole tiles clipped to the screen, never overlapping,
//    at most kMaxRegions of them; when they would cover most of the screen
//    the answer is the whole screen.
//  - Order matters: the same shapes drawn in another order change the tiles
//    they share (blending and depth ties depend on it).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // origin top left, y down, max exclusive
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelRect& o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
    bool Overlaps(const PixelRect& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    // The box around both.
    PixelRect Union(const PixelRect& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

class TileChanges {
public:
    static constexpr int kTileSize = 16;
    static constexpr int kMaxRegions = 6;
    // Above this share of the screen one full-screen region is cheaper.
    static constexpr float kFullScreenShare = 0.6f;

    void Begin(int width, int height);
    void AddGlobal(std::uint64_t hash);
    // The frame-wide key is complete. When it differs from the last frame's
    // (the frame is whole), later Adds are skipped, and the next frame is
    // whole too: it has no tiles to compare with.
    void SealGlobal();
    bool KnownWhole() const { return knownWhole_; }
    void Add(const PixelRect& rect, std::uint64_t hash);
    // Everything counts as changed at the next Resolve.
    void Invalidate() { invalid_ = true; }

    struct Result {
        bool full = false;
        std::vector<PixelRect> regions;  // the whole screen when full; empty when nothing changed
    };
    Result Resolve();

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::vector<PixelRect> ChangedRegions() const;

    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    std::vector<std::uint64_t> tiles_, previous_;
    std::uint64_t global_ = 0, previousGlobal_ = 0;
    bool invalid_ = true;
    bool knownWhole_ = false;
    bool tilesSkipped_ = false;  // the last frame recorded no tiles
};

// Hashing helpers for contributions.
std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t seed = 0x9E3779B97F4A7C15ull);
std::uint64_t HashCombine(std::uint64_t a, std::uint64_t b);

}  // namespace engine
