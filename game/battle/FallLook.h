#pragma once
// A fallen fighter's look while no ragdoll carries it: a dead unit tips
// over onto its back, an arrested robber hops up and drops face down. The
// root is turned a quarter about its own x axis (and lifted a little so the
// body lies on the ground, not in it). A body whose ragdoll parts have been
// collected is left to its ragdoll.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {
class Object;
}

namespace game {

class FallLook {
public:
    static constexpr float kHopSeconds = 0.45f;
    static constexpr float kHopHeight = 0.6f;
    static constexpr float kFallSeconds = 0.35f;
    static constexpr float kLieLift = 0.18f;

    void Fall(engine::Object& root, bool hop);
    void Update(float dt);

private:
    struct Entry {
        engine::Weak<engine::Object> root;
        engine::Vec3 base;
        engine::Quat from, to;
        bool hop = false;
        float t = 0.f;
    };
    std::vector<Entry> entries_;
};

}  // namespace game
