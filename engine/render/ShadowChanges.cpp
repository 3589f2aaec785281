#include "engine/render/ShadowChanges.h"

#include <algorithm>

namespace engine {

namespace {
ShadowMap::TexelRect Union(const ShadowMap::TexelRect& a, const ShadowMap::TexelRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
}  // namespace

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
        out.rect = Union(out.rect, Union(was.rect, is.rect));
    }
    return out;
}

void ShadowChanges::Drawn() {
    held_.swap(pending_);
    heldFit_ = pendingFit_;
    heldSize_ = pendingSize_;
    known_ = true;
}

}  // namespace engine
