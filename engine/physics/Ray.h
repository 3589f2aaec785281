#pragma once
// A half-line in world space. direction need not be normalised: every query
// normalises it and measures distances in world units (metres) along it.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};

    Vec3 GetPoint(float distance) const { return origin + glm::normalize(direction) * distance; }
};

}  // namespace engine
