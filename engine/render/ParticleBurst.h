#pragma once
// A one-shot burst of small shapes (puffs, sparkles, smoke, a wisp): each
// time the component is enabled it throws count particles out of its
// object's position, moves them with game time and lets each shrink away at
// the end of its life. The Renderer draws the live ones as tiny lit shapes.
//
// Enabling arms the burst; it is thrown at the component's next update (the
// first frame it takes part in), so that fields set right after
// AddComponent still count, and it moves on from the update after that.
//
// Particles live in world axes around the object's current world position
// (moving the object carries the burst along; its rotation and scale do not
// matter). The random spread is seeded from seed and the spawn count, so a
// burst looks the same on every run.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MeshLook.h"

namespace engine {

class ParticleBurst : public Component {
public:
    Vec3 colour{1.f};       // sRGB, 0..1
    int count = 12;         // particles per burst
    float speed = 2.f;      // launch speed, m/s; each particle gets 50..100 % of it
    float size = 0.15f;     // full size of one particle at its largest, m
    float lifetime = 0.8f;  // s; the burst is over after this, each particle lives 60..100 % of it
    float gravity = 0.f;    // m/s^2 pulling along world -y; negative floats up
    float spread = 180.f;   // degrees off world up: 0 straight up, 180 every direction
    float drag = 2.f;       // 1/s; the speed falls by e^(-drag * t)
    // 0 lit and shaded like any shape; 1 its colour flat, light and shadow
    // ignored (bright sparkles).
    float glow = 0.5f;
    MeshLook::Shape shape = MeshLook::Shape::Sphere;
    std::uint32_t seed = 1;

    struct Particle {
        Vec3 offset{0.f};    // from the object's position, m
        Vec3 velocity{0.f};  // m/s
        Vec3 axis{0.f, 1.f, 0.f};
        float spin = 0.f;  // degrees/s about axis
        float age = 0.f;   // s
        float life = 1.f;  // s
    };

    void OnEnabled() override;
    void OnUpdate() override;

    // Throws a fresh set of particles now (what the update after enabling does).
    void Spawn();
    bool Armed() const { return armed_; }
    // Moves every particle on by dt seconds.
    void Advance(float dt);
    // True once the burst's lifetime has passed since it spawned.
    bool Finished() const { return elapsed_ >= lifetime; }
    std::size_t LiveCount() const;
    const std::vector<Particle>& Particles() const { return particles_; }
    // Drawn size of a particle now: pops up quickly, shrinks to nothing at
    // the end of its life; 0 once it is over.
    float DrawSize(const Particle& p) const;

private:
    std::vector<Particle> particles_;
    float elapsed_ = 0.f;
    std::uint32_t spawns_ = 0;
    bool armed_ = false;
};

}  // namespace engine
