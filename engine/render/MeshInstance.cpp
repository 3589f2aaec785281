/*
 * Packs a world matrix, size and colour into the per-instance data the vertex shader reads, and
 * derives a world box back from it. The bounds read only packed fields, so they need a successful
 * Set first.
 */
#include "engine/render/MeshInstance.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshLook.h"

namespace engine {

bool MeshInstance::Set(const Mat4& world, int shape, const Vec3& fullSize, const Vec3& linearColour,
                       float glow) {
    const glm::mat3 basis(world);
    const float det = glm::determinant(basis);
    // Must come before the inverse, which divides by the determinant. On false no field has been
    // written; fullSize is not tested.
    if (std::fabs(det) < 1e-12f) return false;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(basis));
    row0 = Vec4(world[0][0], world[1][0], world[2][0], world[3][0]);
    row1 = Vec4(world[0][1], world[1][1], world[2][1], world[3][1]);
    row2 = Vec4(world[0][2], world[1][2], world[2][2], world[3][2]);
    normal0 = normalMatrix[0];
    normal1 = normalMatrix[1];
    normal2 = normalMatrix[2];
    if (shape == static_cast<int>(MeshLook::Shape::Capsule)) {
        // Round caps of the diameter; the rest of the length is the shift of
        // each half. A capsule shorter than it is wide stays a ball that fits
        // its length.
        const float diameter = fullSize.x;
        const float length = fullSize.y;
        const float capScale = std::min(diameter, length);
        // Diameter 1 and length 3 give a cap scale of 1 and a shift of 1, so HalfExtents finds 0.5
        // + 1 = 1.5 along y, half the length.
        size = Vec4(diameter, capScale, fullSize.z, std::max(length - diameter, 0.f) * 0.5f);
    } else {
        size = Vec4(fullSize, 0.f);
    }
    colour = Vec4(linearColour, glow);
    return true;
}

Vec3 HalfExtents(const MeshInstance& m) {
    return {0.5f * std::abs(m.size.x), 0.5f * std::abs(m.size.y) + std::abs(m.size.w),
            0.5f * std::abs(m.size.z)};
}

WorldBox BoundsOf(const MeshInstance& m) {
    const Vec3 half = HalfExtents(m);
    const Vec3 centre = m.Centre();
    // Absolute values pick the farthest corner on each world axis: a unit box turned 45 degrees
    // about y reaches 0.707 * 0.5 * 2 = 0.707 along x.
    const Vec3 reach(std::abs(m.row0.x) * half.x + std::abs(m.row0.y) * half.y + std::abs(m.row0.z) * half.z,
                     std::abs(m.row1.x) * half.x + std::abs(m.row1.y) * half.y + std::abs(m.row1.z) * half.z,
                     std::abs(m.row2.x) * half.x + std::abs(m.row2.y) * half.y + std::abs(m.row2.z) * half.z);
    return {centre - reach, centre + reach};
}

}  // namespace engine
