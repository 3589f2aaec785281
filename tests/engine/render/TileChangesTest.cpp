// What counts as changed between two frames, from what each frame says it
// draws where: a table of frame pairs through TileChanges.
#include "engine/render/TileChanges.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::PixelRect;
using engine::TileChanges;
constexpr int kT = TileChanges::kTileSize;
// The screen is 20 by 30 tiles, 600 in all, so limits written in kT can be read as tile counts.
constexpr int kW = 20 * kT, kH = 30 * kT;

struct Contribution {
    PixelRect rect;
    std::uint64_t hash;
};
// The defaults give a full-size frame with frame-wide key 1; the cases change one thing at a time
// from there.
struct Frame {
    int width = kW, height = kH;
    std::uint64_t global = 1;
    std::vector<Contribution> items;
};

// Runs one frame through the order TileChanges is driven in: Begin, the frame-wide key, the items
// in drawing order, then Resolve. The same t must be passed for successive frames, because the
// comparison is with what it kept from the one before.
TileChanges::Result Feed(TileChanges& t, const Frame& f) {
    t.Begin(f.width, f.height);
    t.AddGlobal(f.global);
    for (const auto& c : f.items) t.Add(c.rect, c.hash);
    return t.Resolve();
}

// One region must hold the whole of r. A rectangle covered only by two regions together counts as
// not covered.
bool Covers(const std::vector<PixelRect>& regions, const PixelRect& r) {
    for (const PixelRect& g : regions)
        if (g.x0 <= r.x0 && g.y0 <= r.y0 && g.x1 >= r.x1 && g.y1 >= r.y1) return true;
    return false;
}

// Adds the regions up one by one, so pixels shared by two regions would count twice against a
// case's limit.
long long Area(const std::vector<PixelRect>& regions) {
    long long a = 0;
    for (const auto& r : regions) a += r.Area();
    return a;
}

// A background over the whole screen and two small shapes. The cases reach them by index: items[0]
// is the background, items[1] the shape at 40,40 and items[2] the one at 300,500.
const Frame kBase{kW, kH, 1, {{{0, 0, kW, kH}, 10}, {{40, 40, 60, 70}, 20}, {{300, 500, 330, 540}, 30}}};

// Changes a copy, so kBase stays as it is for the other cases.
Frame With(std::function<void(Frame&)> change) {
    Frame f = kBase;
    change(f);
    return f;
}

struct Case {
    const char* name;
    Frame next;
    bool full;
    std::vector<PixelRect> mustCover;  // every one inside some region
    long long maxArea;                 // at most this many pixels redrawn
};

}  // namespace

TEST(TileChanges, FirstFrameIsWholeAndASameFrameIsUnchanged) {
    TileChanges t;
    const auto first = Feed(t, kBase);
    EXPECT_TRUE(first.full);
    ASSERT_EQ(first.regions.size(), 1u);
    EXPECT_EQ(first.regions[0], (PixelRect{0, 0, kW, kH}));
    const auto same = Feed(t, kBase);
    EXPECT_FALSE(same.full);
    EXPECT_TRUE(same.regions.empty());
    // After Invalidate even an identical frame comes back full, since there is no longer an
    // earlier frame to trust.
    t.Invalidate();
    EXPECT_TRUE(Feed(t, kBase).full);
}

TEST(TileChanges, AFrameKnownWholeSkipsItsTilesAndTheNextFrameIsWholeToo) {
    TileChanges t;
    Feed(t, kBase);
    Feed(t, kBase);
    // Like Feed, but seals the frame-wide key and asks KnownWhole before the items are added,
    // which is when a caller could still save the work of describing them.
    auto sealed = [&](const Frame& f) {
        t.Begin(f.width, f.height);
        t.AddGlobal(f.global);
        t.SealGlobal();
        const bool whole = t.KnownWhole();
        for (const auto& c : f.items) t.Add(c.rect, c.hash);
        return std::make_pair(whole, t.Resolve());
    };
    // Same camera: not known whole, nothing changed.
    auto [whole0, still] = sealed(kBase);
    EXPECT_FALSE(whole0);
    EXPECT_TRUE(still.regions.empty());
    // The camera moves: known whole at the seal.
    Frame moved = kBase;
    // The key goes from 1 to 2 while the items stay the same, so the key alone must decide the
    // answer.
    moved.global = 2;
    auto [whole1, first] = sealed(moved);
    EXPECT_TRUE(whole1);
    EXPECT_TRUE(first.full);
    // It stops: this frame has no tiles to compare with, so it is drawn
    // whole, but it records its tiles; the one after compares again.
    auto [whole2, stopped] = sealed(moved);
    // The key is 2 in both frames, so the seal cannot tell; the full result appears only at
    // Resolve.
    EXPECT_FALSE(whole2);
    EXPECT_TRUE(stopped.full);
    auto [whole3, calm] = sealed(moved);
    EXPECT_FALSE(whole3);
    EXPECT_TRUE(calm.regions.empty());
}

TEST(TileChanges, ChangedPartsAreCoveredAndLittleElse) {
    const Case cases[] = {
        {"a shape moved: old and new place",
         With([](Frame& f) {
             f.items[1].rect = {100, 40, 120, 70};
         }),
         false,
         {{40, 40, 60, 70}, {100, 40, 120, 70}},
         6 * kT * 3 * kT},
        {"a shape changed in place",
         With([](Frame& f) { f.items[2].hash = 31; }),
         false,
         {{300, 500, 330, 540}},
         3 * kT * 3 * kT},
        {"a shape gone",
         With([](Frame& f) { f.items.pop_back(); }),
         false,
         {{300, 500, 330, 540}},
         3 * kT * 3 * kT},
        {"a shape added",
         With([](Frame& f) {
             f.items.push_back({{200, 200, 210, 210}, 40});
         }),
         false,
         {{200, 200, 210, 210}},
         2 * kT * 2 * kT},
        {"two shapes swapped in drawing order",
         With([](Frame& f) {
             f.items.push_back({{40, 40, 60, 70}, 21});
             std::swap(f.items[1], f.items[3]);
         }),
         false,
         {{40, 40, 60, 70}},
         3 * kT * 3 * kT},
        {"a shape shrunk to nothing",
         With([](Frame& f) {
             // An empty rectangle (x0 equals x1) draws nothing, yet the place the shape left still
             // has to be redrawn.
             f.items[1].rect = {50, 50, 50, 50};
         }),
         false,
         {{40, 40, 60, 70}},
         3 * kT * 3 * kT},
        {"a wide change and a narrow one touching below it: two bands, not one box around both",
         With([](Frame& f) {
             // In tiles, the wide change spans columns 1 to 23 and rows 10 to 18, running past the
             // 20-tile screen; the narrow one is 5 by 5 below it. The limit is 22 * 8 + 5 * 5 =
             // 201 tiles. One box around both, cut to the screen, would take 19 * 13 = 247 and
             // fail.
             f.items.push_back({{kT, 10 * kT, 23 * kT, 18 * kT}, 50});
             f.items.push_back({{13 * kT, 18 * kT, 18 * kT, 23 * kT}, 51});
         }),
         false,
         {{kT, 10 * kT, 23 * kT, 18 * kT}, {13 * kT, 18 * kT, 18 * kT, 23 * kT}},
         22 * kT * 8 * kT + 5 * kT * 5 * kT},
        {"a shape moved off screen",
         With([](Frame& f) {
             // The new place lies wholly left of the screen, so only the old one is expected among
             // the regions.
             f.items[1].rect = {-100, 40, -80, 70};
         }),
         false,
         {{40, 40, 60, 70}},
         3 * kT * 3 * kT},
        {"the camera moved (the frame-wide key)", With([](Frame& f) { f.global = 2; }), true, {}, kW * kH},
        {"the screen resized", With([](Frame& f) { f.width = kW - 8; }), true, {}, kW * kH},
        {"most of the screen changed", With([](Frame& f) { f.items[0].hash = 11; }), true, {}, kW * kH},
        {"nothing changed", kBase, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TileChanges t;
        // The first feed is always drawn whole; the second settles t on kBase, so the third result
        // shows only what the case changed.
        Feed(t, kBase);
        Feed(t, kBase);
        const auto r = Feed(t, c.next);
        EXPECT_EQ(r.full, c.full);
        for (const PixelRect& must : c.mustCover) {
            // Regions stay on the screen, so the expected rectangle is cut to the next frame's
            // size before it is looked for.
            PixelRect clipped{std::max(must.x0, 0), std::max(must.y0, 0), std::min(must.x1, c.next.width),
                              std::min(must.y1, c.next.height)};
            if (!clipped.Empty()) EXPECT_TRUE(Covers(r.regions, clipped));
        }
        // The upper limit catches a result that covers the change by redrawing far too much. With
        // a limit of 0, a single non-empty region fails.
        EXPECT_LE(Area(r.regions), c.maxArea);
    }
}

TEST(TileChanges, ManyScatteredChangesBecomeFewRegionsThatNeverOverlap) {
    TileChanges t;
    Frame a{kW, kH, 1, {}}, b{kW, kH, 1, {}};
    // Steps of 7 modulo 19 and 11 modulo 29 scatter the shapes: i = 3 gives column 2, row 4. The
    // pair repeats only after 19 * 29 = 551 steps, so the 40 places all differ.
    for (int i = 0; i < 40; ++i) {
        const PixelRect r{(i * 7 % 19) * kT, (i * 11 % 29) * kT, (i * 7 % 19) * kT + 5,
                          (i * 11 % 29) * kT + 5};
        // Hashes 100 to 139 against 200 to 239: each shape keeps its place but changes its
        // content.
        a.items.push_back({r, 100u + i});
        b.items.push_back({r, 200u + i});
    }
    Feed(t, a);
    const auto r = Feed(t, b);
    if (r.full) return;  // allowed: cheaper than many small ones
    EXPECT_LE(r.regions.size(), static_cast<std::size_t>(TileChanges::kMaxRegions));
    for (const auto& c : b.items) EXPECT_TRUE(Covers(r.regions, c.rect));
    for (std::size_t i = 0; i < r.regions.size(); ++i)
        for (std::size_t j = i + 1; j < r.regions.size(); ++j) {
            const PixelRect &p = r.regions[i], &q = r.regions[j];
            // Strict comparisons let two regions share an edge, as the right and bottom bounds are
            // exclusive.
            EXPECT_FALSE(p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1);
        }
}
