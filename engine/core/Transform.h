#pragma once
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// Local placement of an object relative to its parent. World values are
// derived on demand from the parent chain (rotation and position; scale is
// carried through the matrix). Every write bumps a stamp that the physics
// layer compares to move bodies as a teleport before its next step.
struct LocalPose {
    Vec3 position{0.f};
    Quat rotation{1.f, 0.f, 0.f, 0.f};
    Vec3 scale{1.f};
};

}  // namespace engine
