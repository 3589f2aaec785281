#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"

namespace engine {

namespace {
using math::kPi;

// A small, fully defined generator: visuals must not draw from the scene's
// random sequence, which the game logic's outcomes depend on.
class Xorshift {
public:
    explicit Xorshift(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float Next01() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

private:
    std::uint32_t state_;
};

// A direction within `spread` degrees of +y, uniform over that cap.
Vec3 ConeDirection(Xorshift& rng, float spreadDegrees) {
    const float cosMax = std::cos(glm::radians(std::clamp(spreadDegrees, 0.f, 180.f)));
    const float cosTheta = rng.Range(cosMax, 1.f);
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = rng.Range(0.f, 2.f * kPi);
    return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}
}  // namespace

void ParticleBurst::OnEnabled() {
    // Whatever was left of the last burst goes at once.
    particles_.clear();
    elapsed_ = 0.f;
    armed_ = true;
}

void ParticleBurst::OnUpdate() {
    if (armed_)
        Spawn();
    else
        Advance(GetScene().GetTime().deltaTime);
}

void ParticleBurst::Spawn() {
    Xorshift rng(seed * 2654435761u + ++spawns_ * 40503u);
    particles_.clear();
    particles_.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (Particle& p : particles_) {
        p.velocity = ConeDirection(rng, spread) * speed * rng.Range(0.5f, 1.f);
        p.offset = p.velocity * 0.02f;  // a hair apart, so that they never start as one blob
        p.axis = ConeDirection(rng, 180.f);
        p.spin = rng.Range(-360.f, 360.f);
        p.life = std::max(lifetime, 1e-3f) * rng.Range(0.6f, 1.f);
        p.age = 0.f;
    }
    elapsed_ = 0.f;
    armed_ = false;
}

void ParticleBurst::Advance(float dt) {
    if (dt <= 0.f || Finished()) return;
    elapsed_ += dt;
    const float keep = std::exp(-std::max(drag, 0.f) * dt);
    for (Particle& p : particles_) {
        if (p.age >= p.life) continue;
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.offset += p.velocity * dt;
    }
}

std::size_t ParticleBurst::LiveCount() const {
    if (Finished()) return 0;
    return static_cast<std::size_t>(std::count_if(particles_.begin(), particles_.end(),
                                                  [](const Particle& p) { return p.age < p.life; }));
}

float ParticleBurst::DrawSize(const Particle& p) const {
    if (Finished() || p.age >= p.life) return 0.f;
    const float t = p.age / p.life;
    const float grow = std::min(1.f, t / 0.12f + 0.25f);
    return size * grow * (1.f - t * t);
}

}  // namespace engine
