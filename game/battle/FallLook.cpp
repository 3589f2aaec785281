/*
 * Tips a root over in code: Fall records its pose once, and Update rewrites position and rotation
 * from that base, overriding moves made elsewhere until the entry expires.
 */
#include "game/battle/FallLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace game {

void FallLook::Fall(engine::Object& root, bool hop) {
    // A repeated call during a fall is ignored; otherwise the base would be taken from a
    // half-tipped pose.
    for (const Entry& e : entries_)
        if (e.root == &root) return;
    const engine::Quat from = root.Rotation();
    const engine::Quat to = from * engine::math::AngleAxis(90.f, engine::math::kRight);
    entries_.push_back({&root, root.Position(), from, to, hop, 0.f});
}

void FallLook::Update(float dt) {
    for (Entry& e : entries_) {
        engine::Object* root = e.root.Get();
        if (!root) continue;
        e.t += dt;
        const float hopT = e.hop ? kHopSeconds : 0.f;
        float y = 0.f;
        if (e.hop && e.t < hopT) {
            const float u = e.t / hopT;
            y = 4.f * u * (1.f - u) * kHopHeight;
        }
        // The fall starts at the top of the hop.
        const float u = std::clamp((e.t - hopT * 0.5f) / kFallSeconds, 0.f, 1.f);
        // With a hop the tipping runs from 0.225 to 0.575 seconds, without one from 0 to 0.35;
        // squaring makes it start slowly and speed up.
        const float eased = u * u;
        y = std::max(y, kLieLift * eased);
        root->SetPositionAndRotation(e.base + engine::Vec3(0.f, y, 0.f),
                                     engine::math::Slerp(e.from, e.to, eased));
    }
    std::erase_if(entries_,
                  [](const Entry& e) { return !e.root || e.t > kHopSeconds + kFallSeconds + 0.1f; });
}

}  // namespace game
