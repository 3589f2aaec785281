/*
 * Starts one long scale shake on its object after a short delay and leaves the tween engine to run
 * it.
 */
#include "game/course/BikeShaker.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"

namespace game {

void BikeShaker::OnFirstFrame() {
    StartRoutine(Shake());
}

engine::Routine BikeShaker::Shake() {
    co_await engine::WaitSeconds(kDelay);
    // Looked up after the wait, so no pointer to the engine is held across it.
    if (auto* tweens = GetScene().GetSystem<engine::TweenEngine>())
        tweens->ShakeScale(GetObject(), kDuration, engine::Vec3(kStrength), kVibrato, kRandomness,
                           /*fadeOut*/ false);
}

}  // namespace game
