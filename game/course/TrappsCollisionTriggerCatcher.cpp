/*
 * Moves the sensor's body after its animated part and turns both kinds of physics contact into one
 * shared event, passing on the collider that touched and the sensor's trap.
 */
#include "game/course/TrappsCollisionTriggerCatcher.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace game {

void TrappsCollisionTriggerCatcher::OnUpdate() {
    engine::RigidBody* body = rigidBody.Get();
    if (!body) return;
    const engine::Object* part = parent.Get();
    if (!part) return;  // a template fault: a body without a part to follow stays where it is
    body->MovePosition(part->Position());
    body->MoveRotation(part->Rotation());
}

void TrappsCollisionTriggerCatcher::OnTriggerEnter(engine::Collider& other) {
    OnTriggerEnterEvent(GetScene()).Raise(&other, trap.Get());
}

void TrappsCollisionTriggerCatcher::OnCollisionEnter(const engine::Collision& collision) {
    // The collision holds its collider weakly, and one that no longer resolves raises nothing.
    if (engine::Collider* other = collision.collider.Get())
        OnTriggerEnterEvent(GetScene()).Raise(other, trap.Get());
}

}  // namespace game
