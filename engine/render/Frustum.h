#pragma once
// The six planes of a view-projection (a camera's or the sun's box; OpenGL
// clip depth -1..1), for culling bounding spheres.
#include <array>

#include "engine/core/Math.h"

namespace engine {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Mat4& viewProj);

    // False only when the sphere lies wholly outside one plane.
    bool Overlaps(const Vec3& centre, float radius) const;

private:
    std::array<Vec4, 6> planes_{};  // xyz inward normal (unit), w offset
};

}  // namespace engine
