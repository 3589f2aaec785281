#pragma once
// What the shadow map must redraw this frame. The map keeps its depths from
// one frame to the next, so when the light's fit is the one the map was
// last drawn with, only the texels of casters that moved, changed, came or
// went need clearing and drawing again: in a still lobby, around the idle
// units instead of under the whole board.
//
// Casters are compared one to one in the order they are given (the render
// queue's, which is stable while nothing is added or removed): a caster at
// the same index with the same print is unchanged. A texel outside every
// rectangle of a changed caster (its old place and its new one) is covered
// by exactly the same casters as before, so its depth is the same.
// Another number of casters, another fit or map size, or a map whose content
// is unknown (Forget) redraws whole.
//
// Timing: Compare once the frame's casters are known; Drawn once the map
// holds them. A frame that compares but never draws (nothing on screen
// changed) leaves the map's record as it was.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class ShadowChanges {
public:
    // Where a caster lies in the map, in texels: its centre, and its three
    // half-extents as they fall on the map (every point of it is the centre
    // plus at most each of them), for ShadowHold.
    struct Place {
        Vec2 centre{0.f};
        Vec2 axes[3] = {Vec2(0.f), Vec2(0.f), Vec2(0.f)};
    };
    // One caster as the shadow pass draws it: a hash of its instance, the
    // texels it can touch and where it lies.
    struct Print {
        std::uint64_t key = 0;
        ShadowMap::TexelRect rect;
        Place place;
    };
    struct Redraw {
        bool whole = true;
        ShadowMap::TexelRect rect;  // when not whole; empty: nothing to redraw
    };

    Redraw Compare(const std::vector<Print>& casters, const Mat4& lightViewProj, int mapSize);
    void Drawn();
    void Forget() { known_ = false; }
    // The casters the map was last drawn with, when it is known and was
    // drawn with this fit and size; else null.
    const std::vector<Print>* Held(const Mat4& lightViewProj, int mapSize) const {
        return known_ && heldFit_ == lightViewProj && heldSize_ == mapSize ? &held_ : nullptr;
    }

private:
    std::vector<Print> held_, pending_;
    Mat4 heldFit_{1.f}, pendingFit_{1.f};
    int heldSize_ = 0, pendingSize_ = 0;
    bool known_ = false;
};

}  // namespace engine
