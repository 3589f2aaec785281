/*
 * Turns radius, tip-to-tip height and direction into a scaled radius and the half length of the
 * capsule's inner segment.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

CapsuleCollider::CapsuleCollider(float radius, float height, Direction direction, const Vec3& center)
    : radius_(radius), height_(height), direction_(direction) {
    SetCenter(center);
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction direction) {
    direction_ = direction;
    ShapeChanged();
}

ColliderShape CapsuleCollider::LocalShape(const Vec3& lossyScale) const {
    const int axis = static_cast<int>(direction_);
    const Vec3 s = glm::abs(lossyScale);
    // The modulo picks the two axes across the capsule: for Y (1) they are 2 and 0.
    const float radial = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Capsule;
    shape.axis = axis;
    shape.radius = std::abs(radius_) * radial;
    // Takes one cap off half the height: radius 0.5 and height 2 at scale 1 give 1 - 0.5 = 0.5. A
    // height under twice the radius clamps to 0, which leaves a sphere.
    shape.halfSegment = std::max(0.f, std::abs(height_) * s[axis] * 0.5f - shape.radius);
    return shape;
}

}  // namespace engine
