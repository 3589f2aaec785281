/*
 * Turns a box's edge lengths and the object's scale into the half extents that the shape code
 * works with.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

BoxCollider::BoxCollider(const Vec3& size, const Vec3& center) : size_(size) {
    SetCenter(center);
}

void BoxCollider::SetSize(const Vec3& size) {
    size_ = size;
    ShapeChanged();
}

ColliderShape BoxCollider::LocalShape(const Vec3& lossyScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    // The absolute value keeps mirrored scales positive: size (2, 4, 1) at scale (-1, 1, 3) gives
    // (1, 2, 1.5).
    s.halfExtents = glm::abs(size_ * lossyScale) * 0.5f;
    return s;
}

}  // namespace engine
