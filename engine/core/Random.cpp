/*
 * Turns raw 32-bit engine draws into integers and floats inside a caller's range.
 */
#include "engine/core/Random.h"

namespace engine {

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Rejection sampling keeps the draw unbiased.
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    // For a span of 10, 2^32 % 10 is 6, so limit is 4294967290 and the six draws from there up are
    // repeated.
    std::uint64_t v;
    do {
        v = engine_();
    } while (v >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(v % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    const double unit = static_cast<double>(engine_()) / 4294967295.0;  // [0, 1] both ends
    return static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
}

}  // namespace engine
