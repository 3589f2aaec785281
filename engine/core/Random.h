#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seedable source of randomness of a scene. The same seed gives the
// same sequence on every platform (mt19937 is fully defined; the ranges are
// mapped by hand rather than through the library's distributions, whose
// output is not).
class Random {
public:
    explicit Random(std::uint32_t seed = 1) { Seed(seed); }
    void Seed(std::uint32_t seed) {
        engine_.seed(seed);
        seed_ = seed;
    }
    std::uint32_t SeedValue() const { return seed_; }
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive
    // when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value() { return Range(0.f, 1.f); }

private:
    std::mt19937 engine_;
    std::uint32_t seed_ = 1;
};

}  // namespace engine
