#pragma once
// The ragdoll parts of one body (a unit or an enemy), kept on its holder's
// `colliders` and `rigidBodies` lists.
//
// Fill: every collider and every physics body on the active objects of the
// body's tree, parent before children, except those on the root object
// itself; the lists are replaced, never appended to, so filling twice gives
// the same lists. A limb on an object inactive at fill time is never part of
// the ragdoll.
//
// Switch: on means every listed collider enabled and every listed body under
// gravity and dynamic; off means colliders off and bodies kinematic without
// gravity. The root's own collider, body and animator are never touched.
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace game::ragdoll {

template <class Refs>
void Fill(Refs& refs) {
    engine::Object& root = refs.GetObject();
    refs.colliders.clear();
    refs.rigidBodies.clear();
    for (engine::Collider* c : root.GetComponentsInChildren<engine::Collider>())
        if (&c->GetObject() != &root) refs.colliders.emplace_back(c);
    for (engine::RigidBody* b : root.GetComponentsInChildren<engine::RigidBody>())
        if (&b->GetObject() != &root) refs.rigidBodies.emplace_back(b);
}

template <class Refs>
void Switch(Refs& refs, bool enable) {
    for (const auto& c : refs.colliders)
        if (engine::Collider* collider = c.Get()) collider->SetEnabled(enable);
    for (const auto& b : refs.rigidBodies)
        if (engine::RigidBody* body = b.Get()) {
            body->SetUseGravity(enable);
            body->SetKinematic(!enable);
        }
}

}  // namespace game::ragdoll
