#pragma once
#include "engine/core/Math.h"

namespace engine {

// Construction settings of a PhysicsWorld.
struct PhysicsSettings {
    float fixedStep = 1.f / 60.f;    // seconds per simulation step
    int maxStepsPerFrame = 4;        // further whole steps owed by a long frame are dropped
    Vec3 gravity{0.f, -9.81f, 0.f};  // m/s^2
    int solverIterations = 10;
};

}  // namespace engine
