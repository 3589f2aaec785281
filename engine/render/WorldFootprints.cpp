/*
 * Turns one frame's instances into pixel rectangles with hashes for TileChanges, and later uses
 * the lit rectangles to thin out the lit pass. Lit instances go first because the lowest of their
 * boxes sets how far the shadow casters are then swept. The rectangles are matched to instances
 * purely by batch and position, so the lit lists must stay as they were between AddWorldFootprints
 * and KeepLitInside.
 */
#include "engine/render/WorldFootprints.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Below this steepness the sweep to the ground is too long to be useful.
constexpr float kSteepestSunToSweep = 0.05f;
// Lit hashes are seeded with the bare batch index (0 to 20), so this offset keeps an instance's
// shadow contribution distinct from its lit one.
constexpr std::uint64_t kShadowSalt = 0x5AD0u;

WorldBox Grown(WorldBox b, float by) {
    b.min -= Vec3(by);
    b.max += Vec3(by);
    return b;
}
}  // namespace

// Projects the eight corners and takes their extent; the result may reach past the screen, since
// TileChanges::Add does the clipping.
PixelRect ScreenRectOf(const WorldBox& box, const Mat4& viewProj, int width, int height) {
    const PixelRect screen{0, 0, width, height};
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                          (i & 4) ? box.max.z : box.min.z);
        const Vec4 clip = viewProj * Vec4(corner, 1.f);
        // Written as a negation so that a NaN w also ends in the whole screen.
        if (!(clip.w > 1e-4f)) return screen;  // reaches behind the eye
        const float nx = clip.x / clip.w, ny = clip.y / clip.w;
        x0 = std::min(x0, nx), x1 = std::max(x1, nx), y0 = std::min(y0, ny), y1 = std::max(y1, ny);
    }
    // Clip space to pixels, y flipped to the top-left origin; clamped well
    // outside the screen so that the conversion to int cannot overflow.
    auto px = [&](float n) { return std::clamp((n * 0.5f + 0.5f) * width, -1e6f, 1e6f); };
    auto py = [&](float n) { return std::clamp((0.5f - n * 0.5f) * height, -1e6f, 1e6f); };
    // The top edge comes from y1 because of the flip: at height 600, y1 = 0.5 gives 150, then 149
    // with the margin.
    return {static_cast<int>(std::floor(px(x0))) - 1, static_cast<int>(std::floor(py(y1))) - 1,
            static_cast<int>(std::ceil(px(x1))) + 1, static_cast<int>(std::ceil(py(y0))) + 1};
}

void AddWorldFootprints(TileChanges& changes, const ShapeBatches& batches, const WorldFootprintView& view,
                        LitRects* litRects) {
    float floorY = std::numeric_limits<float>::max();
    for (int b = 0; b < ShapeBatches::kBatchCount; ++b) {
        if (litRects) (*litRects)[static_cast<std::size_t>(b)].clear();
        for (const MeshInstance& m : batches.Batch(b).Instances(InstanceBatch::kLit)) {
            const WorldBox box = BoundsOf(m);
            floorY = std::min(floorY, box.min.y);
            const PixelRect rect = ScreenRectOf(box, view.viewProj, view.width, view.height);
            if (litRects) (*litRects)[static_cast<std::size_t>(b)].push_back(rect);
            changes.Add(rect, HashBytes(&m, sizeof m, static_cast<std::uint64_t>(b)));
        }
    }
    if (!view.shadows) return;
    const PixelRect screen{0, 0, view.width, view.height};
    const bool sweepable = view.sunTravel.y < -kSteepestSunToSweep;
    for (int b = 0; b < ShapeBatches::kBatchCount; ++b)
        for (const MeshInstance& m : batches.Batch(b).Instances(InstanceBatch::kShadow)) {
            const std::uint64_t hash = HashBytes(&m, sizeof m, kShadowSalt + static_cast<std::uint64_t>(b));
            const WorldBox box = Grown(BoundsOf(m), view.shadowMargin);
            // Too low a sun claims the whole screen; with no lit shape there is no floor to sweep
            // to, so the caster's own box has to do.
            if (!sweepable || floorY == std::numeric_limits<float>::max()) {
                changes.Add(sweepable ? ScreenRectOf(box, view.viewProj, view.width, view.height) : screen,
                            hash);
                continue;
            }
            // Down the light to the lowest surface (a caster below it casts
            // onto nothing further down).
            const float drop = std::max(box.max.y - floorY, 0.f) / -view.sunTravel.y;
            // With the box top at 3, the floor at 0 and travel (0.6, -0.8, 0), drop is 3.75 and
            // the end box shifts by (2.25, -3, 0), its top landing on the floor.
            WorldBox end = box;
            end.min += view.sunTravel * drop;
            end.max += view.sunTravel * drop;
            changes.Add(ScreenRectOf(box, view.viewProj, view.width, view.height)
                            .Union(ScreenRectOf(end, view.viewProj, view.width, view.height)),
                        hash);
        }
}

void KeepLitInside(ShapeBatches& batches, const LitRects& litRects, const std::vector<PixelRect>& regions) {
    auto overlaps = [&](const PixelRect& r) {
        for (const PixelRect& g : regions)
            if (r.Overlaps(g)) return true;
        return false;
    };
    for (int b = 0; b < ShapeBatches::kBatchCount; ++b) {
        const auto& rects = litRects[static_cast<std::size_t>(b)];
        // An instance without a recorded rectangle is dropped, as is every one when regions is
        // empty.
        batches.Batch(b).Filter(InstanceBatch::kLit,
                                [&](std::size_t i) { return i < rects.size() && overlaps(rects[i]); });
    }
}

}  // namespace engine
