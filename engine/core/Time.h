#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>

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

// True once game time `now` has reached `due`. Waits and delays are float
// seconds, and game time adds up float steps, so each side carries float
// rounding: three steps of 0.1 s fall a few nanoseconds short of a 0.3 s
// wait. Two float roundings of slack keep such a wait on the frame it names.
inline bool TimeReached(double now, double due) {
    const double slack = 2.0 * std::numeric_limits<float>::epsilon() * std::max(1.0, due < 0.0 ? -due : due);
    return now >= due - slack;
}

}  // namespace engine
