#pragma once
// The shapes the tween engine plays. Pure functions of normalised time
// u in [0, 1] so that they can be checked without a scene.
#include "engine/core/Math.h"

namespace engine {

class Random;

namespace tween_curve {

// Offset of a punch at u: reaches exactly +punch at the first swing, then
// swings back and forth `vibrato` times (at least once) with a linearly
// decaying amplitude, and is exactly zero at u = 1. Swings to the far side
// are scaled by elasticity in [0, 1]: 0 never passes the start, 1 swings
// back as far as it went out.
Vec3 PunchOffset(float u, const Vec3& punch, int vibrato, float elasticity);

// Number of shake waypoints for a shake of `duration` seconds at `vibrato`
// swings per second (at least one).
int ShakeWaypointCount(float duration, int vibrato);

// Next shake direction: the previous one reversed, then turned about a
// random axis by up to `randomness` degrees (0..180). A zero previous
// direction draws a fresh random unit vector.
Vec3 NextShakeDirection(const Vec3& previous, float randomness, Random& random);

}  // namespace tween_curve
}  // namespace engine
