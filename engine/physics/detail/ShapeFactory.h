#pragma once
// Bullet shapes and placements for colliders.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"

namespace engine::detail {

class ShapeFactory {
public:
    // A convex Bullet shape of the collider's world dimensions (degenerate
    // sizes are kept just above zero so that Bullet stays well-behaved).
    static std::unique_ptr<btCollisionShape> Make(const ColliderShape& shape);
    // The shape's pose in the frame of an object at (framePosition, frameRotation).
    static btTransform Relative(const Vec3& framePosition, const Quat& frameRotation,
                                const ColliderShape& shape);
    // Volume (m^3) of the shape Make builds: how a body's mass is shared out
    // among its colliders.
    static float Volume(const ColliderShape& shape);
};

}  // namespace engine::detail
