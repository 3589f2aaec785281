#pragma once
// sRGB <-> linear conversion (the exact piecewise curves). Authored colours
// are sRGB; lighting and fog are computed on linear values; the frame is
// written as sRGB.
#include <cmath>

#include "engine/core/Math.h"

namespace engine::colour {

inline float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline float LinearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.f / 2.4f) - 0.055f;
}
inline Vec3 SrgbToLinear(const Vec3& c) { return {SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z)}; }
inline Vec3 LinearToSrgb(const Vec3& c) { return {LinearToSrgb(c.x), LinearToSrgb(c.y), LinearToSrgb(c.z)}; }

// "#RRGGBB" as a compile-time sRGB colour, for engine defaults.
constexpr Vec3 Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f};
}

}  // namespace engine::colour
