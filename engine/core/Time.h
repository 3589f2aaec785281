#pragma once
#include <cstdint>

namespace engine {

// Game time of one scene. Seconds; frameCount is the number of the frame in
// progress (the first frame is 1). time is kept in double so that long soak
// runs at a fixed step do not drift.
struct Time {
    float deltaTime = 0.f;
    float smoothDeltaTime = 0.f;
    double time = 0.0;
    std::uint64_t frameCount = 0;

    void Advance(float dt) {
        deltaTime = dt;
        time += dt;
        ++frameCount;
        // Exponential smoothing, seeded with the first frame.
        smoothDeltaTime = frameCount == 1 ? dt : smoothDeltaTime + (dt - smoothDeltaTime) * 0.2f;
    }
};

}  // namespace engine
