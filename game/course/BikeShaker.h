#pragma once
// A slow wobble of a bike's scale, for the bike's whole life: 0.3 s after
// its first frame a scale shake starts on its object (1000 s, strength
// 0.04, vibrato 10, randomness 10) that keeps its full strength to the end.
// Without a tween engine in the scene nothing shakes.
#include "engine/core/Component.h"

namespace game {

class BikeShaker : public engine::Component {
public:
    static constexpr float kDelay = 0.3f;
    static constexpr float kDuration = 1000.f;
    static constexpr float kStrength = 0.04f;
    static constexpr int kVibrato = 10;
    static constexpr float kRandomness = 10.f;

    void OnFirstFrame() override;

private:
    engine::Routine Shake();
};

}  // namespace game
