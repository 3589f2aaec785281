/*
 * Enters a joint into the scene's physics world when enabled and takes it out when disabled or
 * destroyed; world_ records which world, if any, it was added to.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine {

CharacterJoint::~CharacterJoint() {
    if (PhysicsWorld* w = world_.Get()) w->Impl().RemoveJoint(*this);
}

void CharacterJoint::Join(PhysicsWorld& world) {
    // Keeps a second call from adding the joint twice.
    if (world_.Get() == &world) return;
    world_ = &world;
    world.Impl().AddJoint(*this);
}

void CharacterJoint::OnEnabled() {
    if (PhysicsWorld* w = GetScene().GetSystem<PhysicsWorld>()) Join(*w);
}

void CharacterJoint::OnDisabled() {
    if (PhysicsWorld* w = world_.Get()) w->Impl().RemoveJoint(*this);
    // Lets a later Join() add it again and spares the destructor a second removal.
    world_.Reset();
}

bool CharacterJoint::IsConnected() const {
    const PhysicsWorld* w = world_.Get();
    return w && const_cast<PhysicsWorld*>(w)->Impl().IsJointConnected(*this);
}

}  // namespace engine
