#pragma once
// Where a camera stands and what it sees: a world position, a world rotation
// (looking along its +z) and a vertical field of view in degrees. The unit
// that virtual cameras hand to the brain and that the brain blends.
#include "engine/core/Math.h"

namespace engine {

struct CameraPose {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    float fieldOfView = 60.f;

    // a at t 0, b at t 1; t is clamped to [0, 1]. Rotation takes the short way.
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
        const float k = math::Clamp01(t);
        return {math::Lerp(a.position, b.position, k), math::Slerp(a.rotation, b.rotation, k),
                math::Lerp(a.fieldOfView, b.fieldOfView, k)};
    }
};

}  // namespace engine
