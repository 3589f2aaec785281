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
            const float h = std::max(shape.halfSegment * 2.f, kMinSize);
            if (shape.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (shape.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
    }
    return std::make_unique<btSphereShape>(kMinSize);
}

btTransform ShapeFactory::Relative(const Vec3& framePosition, const Quat& frameRotation, const ColliderShape& shape) {
    const Quat inv = glm::inverse(frameRotation);
    return ToBt(inv * (shape.position - framePosition), glm::normalize(inv * shape.rotation));
}

}  // namespace engine::detail
