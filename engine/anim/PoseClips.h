#pragma once
// The procedural poses, as pure functions of time. Each takes t, the seconds
// since the pose began, and answers offsets from the rest pose (BonePose.h)
// of a body modelled facing +z, y up, with arms and legs hanging along their
// bone's -y and torso and head rising along +y. Every cyclic pose loops
// without a seam and starts at t 0 close to its own cycle's start, so the rig
// only has to blend when the pose changes.
#include "engine/anim/BonePose.h"
#include "engine/anim/PoseState.h"

namespace engine::pose_clips {

// Seconds of one loop of the cyclic poses.
inline constexpr float kRunCycle = 1.f / 1.4f;  // a stride of each leg
inline constexpr float kMeleeSwing = 0.9f;      // wind-up, strike, recover
// Seconds into the swing at which the chop passes the ready pose.
inline constexpr float kMeleeStrikeAt = 0.6f * kMeleeSwing;
inline constexpr float kDanceLoop = 1.f;
// Every clip repeats exactly after this many seconds (each of their rates
// makes a whole number of cycles in it): a clock wrapped here keeps float
// precision in long sessions without a seam. A new rate must keep that true.
inline constexpr float kWholeLoop = 900.f;

// Breathing and a slow look around; every bone stays within a few degrees.
Pose Idle(float t);
// Legs and arms swinging opposite, the pelvis bobbing twice a stride, the
// torso leaning forward.
Pose Run(float t);
// The right arm chops overhead and recovers, once per kMeleeSwing; the left
// arm guards.
Pose MeleeSwing(float t);
// Both arms raised to aim forward. sinceRecoil: seconds since the last shot
// (large when none); the kick climbs for 50 ms and fades within ~0.4 s.
Pose Aim(float t, float sinceRecoil);
// Lifted off the ground: legs hanging and swinging loosely, arms up.
Pose Dangle(float t);
// Hips swaying to a two-beat loop, arms raised in turn.
Pose Dance(float t);

Pose ForState(PoseState state, float t, float sinceRecoil);

}  // namespace engine::pose_clips
