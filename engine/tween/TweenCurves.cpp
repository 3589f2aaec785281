#include "engine/tween/TweenCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"

namespace engine::tween_curve {

Vec3 PunchOffset(float u, const Vec3& punch, int vibrato, float elasticity) {
    u = std::clamp(u, 0.f, 1.f);
    if (u >= 1.f) return Vec3{0.f};
    const float swings = static_cast<float>(std::max(vibrato, 1));
    // The first swing peaks at uPeak with full amplitude; from there the
    // amplitude falls linearly to zero at the end.
    const float uPeak = 0.5f / swings;
    const float amplitude = u <= uPeak ? 1.f : (1.f - u) / (1.f - uPeak);
    float wave = std::sin(u * swings * std::numbers::pi_v<float>);
    if (wave < 0.f) wave *= std::clamp(elasticity, 0.f, 1.f);
    return punch * (amplitude * wave);
}

int ShakeWaypointCount(float duration, int vibrato) {
    const int n = static_cast<int>(std::lround(static_cast<double>(duration) * std::max(vibrato, 1)));
    return std::max(n, 1);
}

namespace {
Vec3 RandomUnit(Random& random) {
    const float z = random.Range(-1.f, 1.f);
    const float phi = random.Range(0.f, 2.f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(phi), r * std::sin(phi), z};
}
}  // namespace

Vec3 NextShakeDirection(const Vec3& previous, float randomness, Random& random) {
    if (glm::dot(previous, previous) < 1e-12f) return RandomUnit(random);
    const Vec3 reversed = -glm::normalize(previous);
    const float degrees = random.Range(0.f, std::clamp(randomness, 0.f, 180.f));
    // Any axis works for the turn; one that is not parallel keeps it a real turn.
    Vec3 axis = glm::cross(reversed, RandomUnit(random));
    if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(reversed, Vec3{0.f, 1.f, 0.f});
    if (glm::dot(axis, axis) < 1e-8f) axis = Vec3{1.f, 0.f, 0.f};
    const Quat turn = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    return glm::normalize(turn * reversed);
}

}  // namespace engine::tween_curve
