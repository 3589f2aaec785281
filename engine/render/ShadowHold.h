#pragma once
// When a frame may show the shadow map as it was last drawn instead of
// drawing it again. On a software rasteriser every pass into the map costs
// a whole extra pass over the screen's tiles of thread wake-ups, and a still
// lobby's idle units breathe by a few millimetres every frame: their
// shadows would be drawn again every frame for a change no one can see.
//
// Policy: the frame holds the map when, against the casters it was last
// drawn with,
//  - it has the same fit and size and the same number of casters, in order;
//  - no point of any caster that changed has moved by more than
//    `shiftTexels` across the map (moved, turned, grown: a dragged, running
//    or falling one is drawn in every frame it moves further; a slow drift
//    redraws once it has added up to more than that);
//  - and the map was drawn fewer than `frames` frames ago, so a caster that
//    moves only toward or away from the sun is at most that late.
// A held frame draws with the casters the map was drawn with (ShapeBatches
// keeps them), so a frame drawn whole shows exactly the held map too.
#include <cstdint>
#include <vector>

#include "engine/render/MeshInstance.h"
#include "engine/render/ShadowChanges.h"

namespace engine {

struct ShadowHoldRule {
    int frames = 0;  // 0: never hold
    float shiftTexels = 0.5f;
};

// Where instance m lies in a map of mapSize texels drawn with lightViewProj.
ShadowChanges::Place PlaceInMap(const MeshInstance& m, const Mat4& lightViewProj, int mapSize);
// The most any point of a caster moved across the map between two places,
// in texels (along either axis of the map).
float TexelsMoved(const ShadowChanges::Place& from, const ShadowChanges::Place& to);

// Whether casters `now`, in frame `frame`, may be shown with the map drawn
// from `kept` in frame `keptFrame` (same fit and size already checked).
bool HoldsShadows(const ShadowHoldRule& rule, const std::vector<ShadowChanges::Print>& now,
                  const std::vector<ShadowChanges::Print>& kept, std::uint64_t frame,
                  std::uint64_t keptFrame);

}  // namespace engine
