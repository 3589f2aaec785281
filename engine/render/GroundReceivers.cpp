/*
 * Keeps each ground cover box as a flat rectangle with a height and scans the whole list per
 * lookup, so covers must be added before the casters over them are queried.
 */
#include "engine/render/GroundReceivers.h"

namespace engine {

void GroundReceivers::Add(const MeshInstance& groundCover) {
    const WorldBox box = BoundsOf(groundCover);
    tops_.push_back({box.min.x, box.min.z, box.max.x, box.max.z, box.max.y});
}

float GroundReceivers::HeightUnder(const WorldBox& caster) const {
    const float x = 0.5f * (caster.min.x + caster.max.x), z = 0.5f * (caster.min.z + caster.max.z);
    const float highest = caster.min.y + kContactSlack;
    bool found = false;
    float height = 0.f;
    for (const Top& t : tops_) {
        if (x < t.x0 || x > t.x1 || z < t.z0 || z > t.z1 || t.y > highest) continue;
        // The first match is taken whatever its sign: a lone top at -0.2 would otherwise lose to
        // the initial 0.
        if (!found || t.y > height) height = t.y;
        found = true;
    }
    return height;
}

}  // namespace engine
