/*
 * Projects two points of the horizon and runs a line through them to find the lowest row the sky
 * can reach, falling back to the whole frame where that line can't be determined.
 */
#include "engine/render/SkyRows.h"

#include <algorithm>
#include <cmath>

namespace engine {

SkyRows SkyRowsFor(const Mat4& viewProj, const Vec3& forward, const Vec3& up, int height) {
    const SkyRows whole{0, height};
    const Vec2 level(forward.x, forward.z);
    if (height <= 0 || up.y <= 0.f || glm::length(level) < 1e-4f) return whole;
    // Two points of the horizon at infinity, either side of straight ahead.
    const Vec2 f = glm::normalize(level);
    const float c = std::cos(0.5f), s = std::sin(0.5f);
    const Vec4 a = viewProj * Vec4(f.x * c - f.y * s, 0.f, f.x * s + f.y * c, 0.f);
    const Vec4 b = viewProj * Vec4(f.x * c + f.y * s, 0.f, -f.x * s + f.y * c, 0.f);
    if (a.w <= 1e-6f || b.w <= 1e-6f) return whole;
    const Vec2 pa(a.x / a.w, a.y / a.w), pb(b.x / b.w, b.y / b.w);
    if (std::abs(pb.x - pa.x) < 1e-6f) return whole;
    const float slope = (pb.y - pa.y) / (pb.x - pa.x);
    // A straight line is lowest at one of the frame's side edges, x = -1 or 1.
    const float lowest = std::min(pa.y + slope * (-1.f - pa.x), pa.y + slope * (1.f - pa.x));
    if (!std::isfinite(lowest)) return whole;
    // With lowest 0 and height 1080 this is 540 - 2 = 538, leaving 542 rows of sky.
    const int row = static_cast<int>(std::floor((lowest + 1.f) * 0.5f * static_cast<float>(height))) - 2;
    if (row >= height) return {height, 0};
    const int first = std::max(row, 0);
    return {first, height - first};
}

}  // namespace engine
