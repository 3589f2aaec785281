/*
 * Carries a blow's direction from the hit to the fall: Hit records it, Fell queues a shove for the
 * chest, and Update applies the queue once the ragdoll is on.
 */
#include "game/battle/ToppleLook.h"

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"

namespace game {

void ToppleLook::Hit(engine::Object& attacker, engine::Object& target) {
    engine::Vec3 d = target.Position() - attacker.Position();
    d.y = 0.f;
    // With no horizontal distance there is no direction to take, and an earlier blow stays on
    // record.
    if (glm::length(d) < 1e-4f) return;
    d = glm::normalize(d);
    // Keeps one blow per target, the latest, and clears out targets that are gone.
    std::erase_if(blows_, [&](const Blow& b) { return !b.target || b.target == &target; });
    blows_.push_back({&target, d});
}

void ToppleLook::Fell(engine::Object& body, const std::vector<engine::Weak<engine::RigidBody>>& bones) {
    if (bones.empty()) return;
    engine::Vec3 direction = -body.Forward();  // no blow on record: backwards
    for (const Blow& b : blows_)
        if (b.target == &body) direction = b.direction;
    Fell(body, bones, direction);
}

void ToppleLook::Fell(engine::Object&, const std::vector<engine::Weak<engine::RigidBody>>& bones,
                      const engine::Vec3& direction) {
    if (bones.empty()) return;
    // A ragdoll with a single body is shoved by that one.
    pending_.push_back({bones.size() > 1 ? bones[1] : bones[0], direction});
}

void ToppleLook::Update() {
    for (const Pending& p : pending_)
        if (engine::RigidBody* chest = p.chest.Get(); chest && !chest->IsKinematic())
            chest->SetVelocity(chest->Velocity() + p.direction * kShove + engine::Vec3(0.f, kLift, 0.f));
    // A chest still kinematic gets no shove and isn't tried again next frame.
    pending_.clear();
}

}  // namespace game
