#pragma once
// A collision start, as handed to Component::OnCollisionEnter. It is built
// for one receiving side: "other" fields describe the collider that was hit,
// thisCollider the receiving side's own collider (which may sit on a child
// of the receiving object when the receiver is a body's object).
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {

class Collider;
class Object;
class RigidBody;

struct Collision {
    Weak<Collider> collider;      // the other collider
    Weak<Object> object;          // the other collider's object
    Weak<RigidBody> rigidbody;    // the other collider's body, absent when static
    Weak<Collider> thisCollider;  // the receiving side's collider
    Vec3 point{0.f};              // world contact point (deepest point of the first touch)
    Vec3 normal{0.f};             // unit contact normal pointing from the other collider toward this one
    // Velocity of the other side minus velocity of this side (m/s), taken just
    // before the step in which the pair first touched.
    Vec3 relativeVelocity{0.f};

    Collider* Other() const { return collider.Get(); }
    Object* OtherObject() const { return object.Get(); }
};

}  // namespace engine
