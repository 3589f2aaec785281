#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
    // A clip-space point is inside when -w <= x, y, z <= w; each inequality
    // is a plane in world space built from the matrix rows.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes_) {
        const float length = glm::length(Vec3(p));
        if (length > 0.f) p /= length;
    }
}

bool Frustum::Overlaps(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes_)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

}  // namespace engine
