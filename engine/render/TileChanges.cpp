#include "engine/render/TileChanges.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

constexpr std::uint64_t kTileSeed = 0x243F6A8885A308D3ull;

// Tile-unit boxes, max exclusive.
struct Box {
    int x0, y0, x1, y1;
    long long Area() const { return static_cast<long long>(x1 - x0) * (y1 - y0); }
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    Box Union(const Box& o) const {
        return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
    }
};

// Joining a and b would redraw more than an eighth of their pixels again
// as empty space.
bool Wasteful(const Box& a, const Box& b) {
    return (a.Union(b).Area() - a.Area() - b.Area()) * 8 > a.Area() + b.Area();
}

// Boxes that overlap, or that gain little empty space by joining, become
// one; then the closest pairs join until few enough are left.
void MergeBoxes(std::vector<Box>& boxes, std::size_t maxBoxes) {
    auto joinOnce = [&](auto wanted) {
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                if (wanted(boxes[i], boxes[j])) {
                    boxes[i] = boxes[i].Union(boxes[j]);
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    return true;
                }
        return false;
    };
    while (joinOnce([](const Box& a, const Box& b) { return a.Overlaps(b) || !Wasteful(a, b); })) {
    }
    while (boxes.size() > maxBoxes) {
        std::size_t bi = 0, bj = 1;
        long long best = -1;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const long long growth = boxes[i].Union(boxes[j]).Area() - boxes[i].Area() - boxes[j].Area();
                if (best < 0 || growth < best) best = growth, bi = i, bj = j;
            }
        boxes[bi] = boxes[bi].Union(boxes[bj]);
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(bj));
        // A joined box may now overlap a third one.
        while (joinOnce([](const Box& a, const Box& b) { return a.Overlaps(b); })) {
        }
    }
}

// Cuts a group's box into bands of whole rows: a row joins the band above
// while the two span about the same columns (together at most two tiles or
// a quarter wider than either alone); inGroup(c, r) says which tiles of the
// box are the group's.
template <class InGroup>
void AddBands(const Box& box, InGroup inGroup, std::vector<Box>& out) {
    bool open = false;
    Box band{};
    for (int r = box.y0; r < box.y1; ++r) {
        int c0 = box.x1, c1 = box.x0;
        for (int c = box.x0; c < box.x1; ++c)
            if (inGroup(c, r)) c0 = std::min(c0, c), c1 = std::max(c1, c + 1);
        const Box row{c0, r, c1, r + 1};
        const int width = std::max(band.x1, c1) - std::min(band.x0, c0);
        const int slack = std::max(2, width / 4);
        if (open && width - (c1 - c0) <= slack && width - (band.x1 - band.x0) <= slack) {
            band = band.Union(row);
            continue;
        }
        if (open) out.push_back(band);
        band = row;
        open = true;
    }
    if (open) out.push_back(band);
}

}  // namespace

std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t seed) {
    // FNV-1a over 8-byte words, then a final mix.
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = seed ^ (size * 0x100000001B3ull);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * 0x100000001B3ull;
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return HashCombine(h, size);
}

std::uint64_t HashCombine(std::uint64_t a, std::uint64_t b) {
    std::uint64_t h = a ^ (b + 0x9E3779B97F4A7C15ull + (a << 6) + (a >> 2));
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    return h;
}

void TileChanges::Begin(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width != width_ || height != height_) {
        width_ = width;
        height_ = height;
        columns_ = (width + kTileSize - 1) / kTileSize;
        rows_ = (height + kTileSize - 1) / kTileSize;
        previous_.assign(static_cast<std::size_t>(columns_) * rows_, 0);
        invalid_ = true;
    }
    tiles_.assign(static_cast<std::size_t>(columns_) * rows_, kTileSeed);
    global_ = kTileSeed;
    knownWhole_ = false;
}

void TileChanges::SealGlobal() {
    // Only a new frame-wide key skips the tiles: a frame that is whole for
    // another reason (invalidated, or after a skipped one) still records
    // them, so that the next can compare.
    knownWhole_ = global_ != previousGlobal_;
}

void TileChanges::AddGlobal(std::uint64_t hash) {
    global_ = HashCombine(global_, hash);
}

void TileChanges::Add(const PixelRect& rect, std::uint64_t hash) {
    if (columns_ == 0 || rows_ == 0 || knownWhole_) return;
    auto column = [&](int x) { return std::clamp(x / kTileSize, 0, columns_ - 1); };
    auto row = [&](int y) { return std::clamp(y / kTileSize, 0, rows_ - 1); };
    const int c0 = column(std::max(rect.x0, 0)), r0 = row(std::max(rect.y0, 0));
    const int c1 = rect.Empty() ? c0 : column(std::max(rect.x1 - 1, 0));
    const int r1 = rect.Empty() ? r0 : row(std::max(rect.y1 - 1, 0));
    // Wholly off screen: it draws nothing here.
    if (!rect.Empty() && (rect.x1 <= 0 || rect.y1 <= 0 || rect.x0 >= width_ || rect.y0 >= height_)) return;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            std::uint64_t& t = tiles_[static_cast<std::size_t>(r) * columns_ + c];
            t = HashCombine(t, hash);
        }
}

std::vector<PixelRect> TileChanges::ChangedRegions() const {
    // Each group of touching changed tiles, cut into bands of rows whose
    // changed columns span about the same width (a unit and the hand
    // pointing below it are two bands, not one box around both).
    std::vector<int> group(tiles_.size(), -1);
    std::vector<Box> boxes;
    std::vector<int> stack;
    auto changed = [&](int i) { return tiles_[i] != previous_[i]; };
    for (int start = 0; start < static_cast<int>(tiles_.size()); ++start) {
        if (group[start] >= 0 || !changed(start)) continue;
        const int id = start;
        Box box{columns_, rows_, 0, 0};
        stack.assign(1, start);
        group[start] = id;
        while (!stack.empty()) {
            const int t = stack.back();
            stack.pop_back();
            const int c = t % columns_, r = t / columns_;
            box = box.Union({c, r, c + 1, r + 1});
            const int next[4][2] = {{c - 1, r}, {c + 1, r}, {c, r - 1}, {c, r + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= columns_ || n[1] >= rows_) continue;
                const int i = n[1] * columns_ + n[0];
                if (group[i] >= 0 || !changed(i)) continue;
                group[i] = id;
                stack.push_back(i);
            }
        }
        AddBands(
            box, [&](int c, int r) { return group[static_cast<std::size_t>(r) * columns_ + c] == id; },
            boxes);
    }
    MergeBoxes(boxes, kMaxRegions);
    std::vector<PixelRect> out;
    for (const Box& b : boxes)
        out.push_back({b.x0 * kTileSize, b.y0 * kTileSize, std::min(b.x1 * kTileSize, width_),
                       std::min(b.y1 * kTileSize, height_)});
    return out;
}

TileChanges::Result TileChanges::Resolve() {
    Result result;
    const PixelRect screen{0, 0, width_, height_};
    if (invalid_ || tilesSkipped_ || global_ != previousGlobal_) {
        result.full = true;
    } else {
        result.regions = ChangedRegions();
        long long area = 0;
        for (const PixelRect& r : result.regions) area += r.Area();
        if (static_cast<double>(area) >= kFullScreenShare * static_cast<double>(screen.Area()))
            result.full = true;
    }
    if (result.full) result.regions.assign(screen.Empty() ? 0 : 1, screen);
    previous_.swap(tiles_);
    previousGlobal_ = global_;
    invalid_ = false;
    tilesSkipped_ = knownWhole_;
    knownWhole_ = false;
    return result;
}

}  // namespace engine
