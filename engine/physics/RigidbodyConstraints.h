/*
 * Packs six axis locks into one 32-bit value, with operators to combine and test them; the physics
 * code turns each set bit into a zero in a body's linear or angular factor.
 */
#pragma once
// Axes a RigidBody may not move along or turn about (world axes). Bit flags.
#include <cstdint>

namespace engine {

enum class RigidbodyConstraints : std::uint32_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
    FreezePosition = (1u << 0) | (1u << 1) | (1u << 2),
    FreezeRotation = (1u << 3) | (1u << 4) | (1u << 5),
    FreezeAll = 0x3fu,
};

constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
// True only when every bit of flag is set: FreezePositionX (1) tested for FreezePosition (7) gives
// 1, not 7, so false.
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<std::uint32_t>(set) & static_cast<std::uint32_t>(flag)) ==
           static_cast<std::uint32_t>(flag);
}

}  // namespace engine
