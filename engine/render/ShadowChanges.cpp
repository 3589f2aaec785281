/*
 * Compares this frame's casters with those the shadow map was last drawn from; Compare parks them
 * as pending, and Drawn makes them the record.
 */
#include "engine/render/ShadowChanges.h"

namespace engine {

ShadowChanges::Redraw ShadowChanges::Compare(const std::vector<Print>& casters, const Mat4& lightViewProj,
                                             int mapSize) {
    pending_ = casters;
    pendingFit_ = lightViewProj;
    pendingSize_ = mapSize;
    Redraw out;
    if (!known_ || heldSize_ != mapSize || heldFit_ != lightViewProj || held_.size() != casters.size())
        return out;
    out.whole = false;
    for (std::size_t i = 0; i < casters.size(); ++i) {
        const Print& was = held_[i];
        const Print& is = casters[i];
        if (was.key == is.key) continue;
        // The old place needs clearing and the new one drawing, so both count.
        out.rect = ShadowMap::TexelRect::Union(out.rect, ShadowMap::TexelRect::Union(was.rect, is.rect));
    }
    return out;
}

void ShadowChanges::Drawn() {
    // The old record lands in pending_, where the next Compare overwrites it.
    held_.swap(pending_);
    heldFit_ = pendingFit_;
    heldSize_ = pendingSize_;
    known_ = true;
}

}  // namespace engine
