/*
 * Whitens a struck body's looks and blends them back, using colours saved when the flash began.
 * Flash opens or restarts an entry, and Update must run each frame to fade it and drop it when
 * done.
 */
#include "game/battle/HitFlash.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/render/MeshLook.h"

namespace game {

void HitFlash::Flash(engine::Object& body) {
    for (Entry& e : entries_)
        if (e.body == &body) {
            // The saved colours stay: reading them again now would store a half-white tint as the
            // body's own.
            e.left = kSeconds;
            return;
        }
    Entry e{&body, {}, kSeconds};
    for (engine::MeshLook* look : body.GetComponentsInChildren<engine::MeshLook>())
        e.looks.push_back({look, look->colour});
    entries_.push_back(std::move(e));
}

bool HitFlash::Flashing(const engine::Object& body) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.body == &body; });
}

void HitFlash::Update(float dt) {
    for (Entry& e : entries_) {
        e.left -= dt;
        // With 0.07 s left k is 0.425. The floor at zero makes the last pass write the saved
        // colours exactly before the entry goes.
        const float k = std::max(e.left, 0.f) / kSeconds * kStrength;
        for (const Look& l : e.looks)
            if (engine::MeshLook* look = l.look.Get())
                look->colour = glm::mix(l.colour, engine::Vec3(1.f), k);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.left <= 0.f || !e.body; });
}

}  // namespace game
