#pragma once
// Where on screen one frame's shapes draw, told to a TileChanges (see
// FrameCanvas.h): every lit shape over the pixels of its world bounding box,
// and every shadow caster over the pixels its shadow can fall on — its box
// swept along the sunlight down to the lowest lit shape, grown by the shadow
// map's filtering. Each footprint carries a hash of the shape as drawn, so a
// tile changes when a shape in or over it moves, changes, comes or goes.
//
// A box reaching behind the camera, or a sun too low for the sweep to end
// near the scene, covers the whole screen: always safe, never cheap.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshInstance.h"
#include "engine/render/ShapeBatches.h"
#include "engine/render/TileChanges.h"

namespace engine {

// The pixels (origin top left) the box can cover, one pixel of margin.
PixelRect ScreenRectOf(const WorldBox& box, const Mat4& viewProj, int width, int height);

struct WorldFootprintView {
    Mat4 viewProj{1.f};
    int width = 0, height = 0;
    bool shadows = false;
    Vec3 sunTravel{0.f, -1.f, 0.f};  // the direction light travels
    float shadowMargin = 0.f;        // world units: filtering and the lookup offset
};

// The screen rectangle of every lit instance, per batch, in batch order.
using LitRects = std::array<std::vector<PixelRect>, ShapeBatches::kBatchCount>;

void AddWorldFootprints(TileChanges& changes, const ShapeBatches& batches, const WorldFootprintView& view,
                        LitRects* litRects = nullptr);

// Drops the lit instances that overlap none of regions (drawn with the
// scissor set to each region, they would show nowhere).
void KeepLitInside(ShapeBatches& batches, const LitRects& litRects, const std::vector<PixelRect>& regions);

}  // namespace engine
