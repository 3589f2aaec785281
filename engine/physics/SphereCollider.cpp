/*
 * Builds the sphere's shape from its radius and scale, and reports a new radius through
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace engine {

SphereCollider::SphereCollider(float radius, const Vec3& center) : radius_(radius) {
    SetCenter(center);
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

ColliderShape SphereCollider::LocalShape(const Vec3& lossyScale) const {
    const Vec3 s = glm::abs(lossyScale);
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Sphere;
    // Radius 0.5 under scale (1, -3, 2) gives 0.5 * 3 = 1.5.
    shape.radius = std::abs(radius_) * std::max({s.x, s.y, s.z});
    return shape;
}

}  // namespace engine
