#pragma once
// Base of the shapes. A collider belongs to the nearest enabled RigidBody on
// its object or an ancestor (as one part of that body's compound shape, placed
// relative to the body's object); with no body above it, it is static.
//
// Enabled (component and object): in the world. Disabled: out of it, its
// contacts ended without an event, not hit by rays; enabling again adds it
// back and its touches start anew. isTrigger may change at any time (it ends
// the collider's current contacts; touches then count as the new kind).
//
// Sizes are in the object's local units; the object's lossy (world) scale
// scales them. center is in the object's local space.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class PhysicsWorld;
class RigidBody;
namespace detail {
class BulletWorld;
}

class Collider : public Component {
public:
    ~Collider() override;

    bool IsTrigger() const { return isTrigger_; }
    void SetTrigger(bool trigger);
    const Vec3& Center() const { return center_; }
    void SetCenter(const Vec3& center);

    // The body this collider belongs to now (nearest enabled RigidBody on its
    // object or above), or nullptr when static.
    RigidBody* AttachedRigidBody() const;
    // World-space shape at the object's current pose.
    ColliderShape WorldShape() const;
    // Ray against this collider alone (any layer, trigger or not). False when
    // the collider is disabled, the ray starts inside it, or the hit lies
    // beyond maxDistance.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // Point of this collider nearest to a world point (the point itself when inside).
    Vec3 ClosestPoint(const Vec3& point) const;

    // Creation order among colliders, used to order contact delivery and
    // query results; fixed when the collider is built.
    std::uint64_t Serial() const { return serial_; }

    void OnEnabled() override;
    void OnDisabled() override;

protected:
    Collider();
    // The shape in the object's local frame before scale (centre excluded).
    virtual ColliderShape LocalShape(const Vec3& lossyScale) const = 0;
    // A size setting changed: the world rebuilds the shape at its next sync.
    void ShapeChanged();

private:
    friend class detail::BulletWorld;
    friend class PhysicsWorld;
    void Join(PhysicsWorld& world);

    bool isTrigger_ = false;
    Vec3 center_{0.f};
    std::uint64_t serial_;
    Weak<PhysicsWorld> world_;
};

}  // namespace engine
