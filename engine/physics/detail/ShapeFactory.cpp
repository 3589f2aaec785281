/*
 * Turns a collider's shape into a Bullet shape, its placement in a given frame and its volume.
 * Creation and volume clamp sizes to the same minimum, so both describe the same solid even for
 * zero or negative sizes.
 */
#include "engine/physics/detail/ShapeFactory.h"

#include <algorithm>

#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {

namespace {
constexpr float kMinSize = 1e-4f;
}

std::unique_ptr<btCollisionShape> ShapeFactory::Make(const ColliderShape& shape) {
    switch (shape.kind) {
        case ColliderShape::Kind::Box:
            return std::make_unique<btBoxShape>(ToBt(glm::max(shape.halfExtents, Vec3(kMinSize))));
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(std::max(shape.radius, kMinSize));
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(shape.radius, kMinSize);
            // Bullet takes the height between the cap centres, without the caps: radius 0.5 and
            // halfSegment 1 pass 2 for a capsule 3 long.
            const float h = std::max(shape.halfSegment * 2.f, kMinSize);
            if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return std::make_unique<btSphereShape>(kMinSize);
}

btTransform ShapeFactory::Relative(const Vec3& framePosition, const Quat& frameRotation,
                                   const ColliderShape& shape) {
    const Quat inv = glm::inverse(frameRotation);
    // Undoes the frame's translation, then its rotation: with an unrotated frame at (1,0,0), a
    // shape at (3,0,0) lands at (2,0,0).
    return ToBt(inv * (shape.position - framePosition), glm::normalize(inv * shape.rotation));
}

float ShapeFactory::Volume(const ColliderShape& shape) {
    constexpr float kPi = 3.14159265358979f;
    switch (shape.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 h = glm::max(shape.halfExtents, Vec3(kMinSize));
            return 8.f * h.x * h.y * h.z;
        }
        case ColliderShape::Kind::Sphere: {
            const float r = std::max(shape.radius, kMinSize);
            return 4.f / 3.f * kPi * r * r * r;
        }
        case ColliderShape::Kind::Capsule: {
            const float r = std::max(shape.radius, kMinSize);
            const float h = std::max(shape.halfSegment * 2.f, kMinSize);
            // Cylinder plus the two caps as one sphere, with the shared factor taken out.
            return kPi * r * r * (h + 4.f / 3.f * r);
        }
    }
    return 0.f;
}

}  // namespace engine::detail
