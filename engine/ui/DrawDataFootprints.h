#pragma once
// Where one frame's ImGui draw data falls on screen, for the kept frame
// (FrameCanvas.h): every triangle's pixels, with a hash of its corners,
// colours, texture and clip, told to a TileChanges; then, for a frame drawn
// in part, only the triangles reaching into each region drawn.
//
// Neighbouring triangles of one command (a glyph's or a rounded rect's
// quads) go to the tiles as one footprint while that stays small, which
// keeps the thousands of interface triangles cheap to hash.
//
// Add and DrawInside must see the same draw data (one frame's): Covers says
// whether Add saw data's lists; a frame known whole (TileChanges::KnownWhole)
// records nothing.
#include <imgui.h>

#include <functional>
#include <vector>

#include "engine/render/TileChanges.h"

namespace engine {

class DrawDataFootprints {
public:
    void Add(const ImDrawData& data, TileChanges& changes);
    bool Covers(const ImDrawData& data) const;
    void Clear();
    // Renders (with render) only the triangles that reach into region, each
    // command clipped to it; data's own lists are put back afterwards.
    void DrawInside(ImDrawData& data, const PixelRect& region,
                    const std::function<void(ImDrawData&)>& render);

private:
    std::vector<std::vector<PixelRect>> triangleRects_;  // per draw list, per triangle
    std::vector<ImVector<ImDrawIdx>> keptIndices_;
};

}  // namespace engine
