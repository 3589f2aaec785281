#pragma once
// sRGB to linear (the exact piecewise curve). Authored colours are sRGB;
// lighting and fog are computed on linear values; the lit shader writes the
// frame back as sRGB.
#include <cmath>

#include "engine/core/Math.h"

namespace engine::colour {

inline float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline Vec3 SrgbToLinear(const Vec3& c) {
    return {SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z)};
}

// "#RRGGBB" as a compile-time sRGB colour, for engine defaults.
constexpr Vec3 Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f};
}

}  // namespace engine::colour
