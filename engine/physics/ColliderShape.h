#pragma once
// A collider's shape as placed in the world: kind, pose of its centre, and
// world-unit dimensions (scale already applied). Used both to build the
// Bullet shape and for exact ray and overlap tests.
#include "engine/core/Math.h"
#include "engine/physics/Ray.h"

namespace engine {

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };

    Kind kind = Kind::Box;
    Vec3 position{0.f};                 // centre of the shape, world
    Quat rotation{1.f, 0.f, 0.f, 0.f};  // world rotation of the shape's frame
    Vec3 halfExtents{0.5f};             // box
    float radius = 0.5f;                // sphere, capsule
    float halfSegment = 0.f;            // capsule: half the distance between the cap centres
    int axis = 1;                       // capsule: segment along x (0), y (1) or z (2) of the frame

    // Distance along the normalised ray to the first surface point within
    // maxDistance, with the outward normal there. False when the origin is
    // inside (or on) the shape, the ray misses, or the hit is farther.
    bool Raycast(const Ray& ray, float maxDistance, float& distance, Vec3& normal) const;
    bool Contains(const Vec3& point) const;
    // Point of the shape (surface or inside) nearest to point.
    Vec3 ClosestPoint(const Vec3& point) const;
    // Radius of a sphere about position that holds the whole shape.
    float BoundingRadius() const;
    // Same kind and dimensions (pose ignored).
    bool SameSize(const ColliderShape& other) const;
};

}  // namespace engine
