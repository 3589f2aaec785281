#pragma once
// A simulated body. Its object's pose is the body's pose; every enabled
// collider on its object or below it (down to the next RigidBody) makes up its
// shape, placed relative to the body's object. The body's mass is spread
// over its colliders by volume (uniform density): it turns about that centre
// of mass, wherever the colliders sit relative to the object's origin.
//
// Dynamic (default): moved by gravity, forces and contacts; its pose is
// written back to the object after each physics phase. Kinematic: moved only
// by MovePosition / MoveRotation (swept, so it pushes dynamic bodies and
// touches triggers) or by writing its object's pose (a teleport). Switching
// between the two at runtime keeps pose and, going dynamic, velocity.
//
// Units: metres, seconds, kilograms, radians (angular velocity). Settings,
// velocities and forces given while the body is not in a world (disabled, or
// no PhysicsWorld) are kept and applied when it joins one (angular impulses
// are dropped). Without a world, MovePosition / MoveRotation place the object
// at once, so logic that moves bodies works in scenes without physics.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

class PhysicsWorld;
namespace detail {
struct BodyEntry;
class BulletWorld;
}  // namespace detail

class RigidBody : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;

    // --- settings ---
    float Mass() const { return mass_; }
    void SetMass(float kilograms);  // values <= 0 are a warning and ignored
    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Damping: the fraction of linear / angular velocity lost per second
    // (0 = none, 1 = all; clamped to that range).
    float Drag() const { return drag_; }
    void SetDrag(float drag);
    float AngularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    RigidbodyConstraints Constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);

    // --- state ---
    // Linear velocity of the centre of mass; angular velocity about it.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& metresPerSecond);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    // Pose of the body's object in the simulation (equals the object's world
    // pose after each physics phase; not the centre of mass).
    Vec3 Position() const;
    Quat Rotation() const;
    bool IsSleeping() const;
    void WakeUp();

    // --- motion ---
    // Moves the object to a world pose at the next step: swept for a
    // kinematic body, a plain placement for a dynamic one. MoveRotation alone
    // turns the body about its object's origin. The last call before the step wins.
    void MovePosition(const Vec3& worldPosition);
    void MoveRotation(const Quat& worldRotation);
    // Force in newtons at the centre of mass, acting over the next step (dynamic only).
    void AddForce(const Vec3& force);
    // Impulse in newton-seconds at the centre of mass, changing velocity at once.
    void AddImpulse(const Vec3& impulse);
    // Torque (N*m) over the next step, and angular impulse (N*m*s) at once.
    void AddTorque(const Vec3& torque);
    void AddAngularImpulse(const Vec3& impulse);

    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class detail::BulletWorld;
    friend class PhysicsWorld;
    void Join(PhysicsWorld& world);
    void Changed();  // settings changed: the world rebuilds the body at its next sync

    float mass_ = 1.f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;

    // Kept while not in a world, applied on joining.
    Vec3 velocity_{0.f};
    Vec3 angularVelocity_{0.f};
    Vec3 pendingForce_{0.f};
    Vec3 pendingTorque_{0.f};

    Weak<PhysicsWorld> world_;
    detail::BodyEntry* entry_ = nullptr;  // set by the world while registered
};

}  // namespace engine
