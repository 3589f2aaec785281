#pragma once
// What a ray cast found. The handles read as absent once their target has
// been removed; the values are a copy taken at the time of the cast.
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {

class Collider;
class Object;
class RigidBody;

struct RaycastHit {
    Weak<Collider> collider;    // the collider hit
    Weak<Object> object;        // the collider's object
    Weak<RigidBody> rigidbody;  // the body the collider belongs to, absent for a static collider
    Vec3 point{0.f};            // world point on the collider's surface
    Vec3 normal{0.f};           // unit surface normal at point, facing the ray origin's side
    float distance = 0.f;       // from the ray origin to point, world units
};

}  // namespace engine
