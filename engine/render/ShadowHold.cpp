/*
 * Decides whether an already drawn shadow map may be shown again. PlaceInMap projects casters into
 * texels, TexelsMoved bounds their shift between two places, and HoldsShadows tests that bound for
 * casters whose key changed.
 */
#include "engine/render/ShadowHold.h"

#include <algorithm>
#include <cmath>

namespace engine {

ShadowChanges::Place PlaceInMap(const MeshInstance& m, const Mat4& lightViewProj, int mapSize) {
    const Vec3 half = HalfExtents(m);
    const float texels = static_cast<float>(mapSize);
    ShadowChanges::Place p;
    p.centre = (Vec2(lightViewProj * Vec4(m.Centre(), 1.f)) * 0.5f + 0.5f) * texels;
    for (int j = 0; j < 3; ++j) {
        const Vec3 axis = Vec3(m.row0[j], m.row1[j], m.row2[j]) * half[j];
        // An axis is an offset, so w is 0 and no + 0.5f is added: 0.25 in clip space spans 128
        // texels of 1024.
        p.axes[j] = Vec2(lightViewProj * Vec4(axis, 0.f)) * 0.5f * texels;
    }
    return p;
}

float TexelsMoved(const ShadowChanges::Place& from, const ShadowChanges::Place& to) {
    Vec2 most = glm::abs(to.centre - from.centre);
    for (int j = 0; j < 3; ++j) most += glm::abs(to.axes[j] - from.axes[j]);
    return std::max(most.x, most.y);
}

bool HoldsShadows(const ShadowHoldRule& rule, const std::vector<ShadowChanges::Print>& now,
                  const std::vector<ShadowChanges::Print>& kept, std::uint64_t frame,
                  std::uint64_t keptFrame) {
    // The order test comes first because the unsigned subtraction would wrap. With frames 3 and
    // keptFrame 10, frames 11 and 12 may hold and 13 redraws.
    if (rule.frames <= 0 || frame < keptFrame || frame - keptFrame >= static_cast<std::uint64_t>(rule.frames))
        return false;
    if (now.size() != kept.size()) return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i].key != kept[i].key && TexelsMoved(kept[i].place, now[i].place) > rule.shiftTexels)
            return false;
    return true;
}

}  // namespace engine
