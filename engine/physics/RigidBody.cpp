/*
 * Keeps a body's settings in the component and forwards them to its Bullet counterpart while it is
 * registered with a world. A non-null entry_ marks that state: with it, velocities and forces go
 * straight to Bullet and moves wait in the entry for the next step; without it, they are stored or
 * applied to the object. Setting changes go through Changed, which leaves the rebuild to the
 * world's next sync. Join and OnDisabled begin and end the registration.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine {

using detail::ToBt;
using detail::ToQuat;
using detail::ToVec3;

RigidBody::~RigidBody() {
    // If the world was destroyed first, the weak handle reads null and the leftover entry_ is not
    // used.
    if (PhysicsWorld* w = world_.Get(); w && entry_) w->Impl().RemoveBody(*this);
    entry_ = nullptr;
}

void RigidBody::Join(PhysicsWorld& world) {
    if (world_.Get() == &world) return;
    world_ = &world;
    world.Impl().AddBody(*this);
}

void RigidBody::OnEnabled() {
    if (PhysicsWorld* w = GetScene().GetSystem<PhysicsWorld>()) Join(*w);
}

void RigidBody::OnDisabled() {
    if (PhysicsWorld* w = world_.Get(); w && entry_) w->Impl().RemoveBody(*this);
    entry_ = nullptr;
    // Needed for enabling again: Join returns early while world_ still names the same world, so
    // the body would never be added back.
    world_.Reset();
}

void RigidBody::Changed() {
    if (PhysicsWorld* w = world_.Get(); w && entry_) w->Impl().BodyChanged(*this);
}

void RigidBody::SetMass(float kilograms) {
    // The negated test also rejects NaN. AddImpulse divides by mass_, so it has to stay above
    // zero.
    if (!(kilograms > 0.f)) {
        log::Warning("A RigidBody's mass must be above zero; keeping " + std::to_string(mass_));
        return;
    }
    mass_ = kilograms;
    Changed();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    Changed();
}

void RigidBody::SetUseGravity(bool use) {
    if (useGravity_ == use) return;
    useGravity_ = use;
    Changed();
}

void RigidBody::SetDrag(float drag) {
    drag_ = drag;
    Changed();
}

void RigidBody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    Changed();
}

void RigidBody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    Changed();
}

Vec3 RigidBody::Velocity() const {
    return entry_ ? ToVec3(entry_->rb->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(const Vec3& metresPerSecond) {
    velocity_ = metresPerSecond;
    if (!entry_) return;
    entry_->rb->setLinearVelocity(ToBt(metresPerSecond));
    // Bullet does not move a sleeping body, so without waking it the new velocity would have no
    // effect.
    entry_->rb->activate(true);
}

Vec3 RigidBody::AngularVelocity() const {
    return entry_ ? ToVec3(entry_->rb->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    if (!entry_) return;
    entry_->rb->setAngularVelocity(ToBt(radiansPerSecond));
    entry_->rb->activate(true);
}

Vec3 RigidBody::Position() const {
    // A registered body may not be in the simulation yet; until then the object's own pose is the
    // answer.
    return entry_ && entry_->inWorld ? ToVec3(entry_->ObjectPose().getOrigin()) : GetObject().Position();
}

Quat RigidBody::Rotation() const {
    return entry_ && entry_->inWorld ? ToQuat(entry_->ObjectPose().getRotation()) : GetObject().Rotation();
}

bool RigidBody::IsSleeping() const {
    return entry_ && entry_->rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::WakeUp() {
    if (entry_) entry_->rb->activate(true);
}

void RigidBody::MovePosition(const Vec3& worldPosition) {
    if (!entry_) {
        GetObject().SetPosition(worldPosition);
        return;
    }
    // Only recorded here, for the next step to apply. Position and rotation have separate flags,
    // so either can be requested alone.
    entry_->hasMovePosition = true;
    entry_->movePosition = worldPosition;
}

void RigidBody::MoveRotation(const Quat& worldRotation) {
    if (!entry_) {
        GetObject().SetRotation(worldRotation);
        return;
    }
    entry_->hasMoveRotation = true;
    entry_->moveRotation = glm::normalize(worldRotation);
}

void RigidBody::AddForce(const Vec3& force) {
    if (!entry_) {
        pendingForce_ += force;
        return;
    }
    entry_->rb->applyCentralForce(ToBt(force));
    entry_->rb->activate(true);
}

void RigidBody::AddImpulse(const Vec3& impulse) {
    if (!entry_) {
        // Impulse over mass is the change of velocity: 10 N*s on 2 kg adds 5 m/s. It is kept in
        // velocity_ until the body joins a world.
        if (!kinematic_) velocity_ += impulse / mass_;
        return;
    }
    if (kinematic_) return;
    // Bullet scales an impulse by the inverse mass, so at zero applyCentralImpulse would change
    // nothing.
    if (entry_->rb->getInvMass() == 0.f) {
        // Made dynamic this frame: the simulation takes the new mass at its
        // next sync, so the change of velocity is applied by hand.
        entry_->rb->setLinearVelocity(entry_->rb->getLinearVelocity() + ToBt(impulse / mass_));
    } else {
        entry_->rb->applyCentralImpulse(ToBt(impulse));
    }
    entry_->rb->activate(true);
}

void RigidBody::AddTorque(const Vec3& torque) {
    if (!entry_) {
        pendingTorque_ += torque;
        return;
    }
    entry_->rb->applyTorque(ToBt(torque));
    entry_->rb->activate(true);
}

void RigidBody::AddAngularImpulse(const Vec3& impulse) {
    // Turning an angular impulse into spin takes the inertia of the body's shape, which the
    // component does not hold, so outside a world it is dropped rather than stored.
    if (!entry_) return;
    entry_->rb->applyTorqueImpulse(ToBt(impulse));
    entry_->rb->activate(true);
}

}  // namespace engine
