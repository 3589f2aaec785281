#pragma once
// One shot of the camera rig: a scene object of its own whose active flag
// says whether the shot is on. The CameraBrain that lists it moves it once
// per frame (after every per-frame update and routine) and shows the last
// live one of its list.
//
// Placement, each rig step, written into the camera's own object (world):
//  - with a follow target: position := target + followOffset (world space),
//    approached with the damping below;
//  - with a look-at target: rotation := aimed at the target's position, with
//    the same damping;
//  - otherwise the object's transform is the pose, as the scene or the game
//    last set it.
// A target that has been destroyed reads as absent, so the camera simply
// stays where it was. The first step after the camera is switched on (and
// after Snap()) ignores the damping: a shot that comes on starts in place
// and the brain's blend smooths the change of shot.
#include <cstdint>

#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {

class Object;

class VirtualCamera : public Component {
public:
    Weak<Object> follow;
    Weak<Object> lookAt;
    // From the follow target to the camera, in world space (not turned with
    // the target: the squad running toward -z keeps the camera behind it).
    Vec3 followOffset{0.f};
    // Time constant in seconds: the share of the gap to the goal closed in a
    // step of dt is 1 - exp(-dt / damping). 0 or less tracks rigidly.
    float damping = 0.f;
    // Vertical field of view in degrees, applied to the rendering camera
    // while this shot is shown.
    float fieldOfView = 60.f;

    // The camera's current pose: its object's world transform and its lens.
    CameraPose Pose() const;
    // Moves the object toward its targets for a step of dt seconds. Runs at
    // most once per frame, however many brains list the camera.
    void StepRig(float dt);
    // The next rig step lands on the targets without damping.
    void Snap() { snapNext_ = true; }

    void OnEnabled() override { Snap(); }

    // Seconds of an eased turn whenever the look-at target changes to
    // another object while the camera is on: the aim goes from where it
    // points to the live aim at the new target over this time (eased in and
    // out), then tracks it as set above. 0 or less turns as the damping says.
    float aimEaseTime = 0.f;

private:
    Quat AimStep(const Quat& current, const Quat& goal, float k, float dt);

    bool snapNext_ = true;
    std::uint64_t steppedFrame_ = 0;
    // The eased turn: the target it turns to, where it started, how far along.
    Weak<Object> aimTarget_;
    Quat aimFrom_{1.f, 0.f, 0.f, 0.f};
    float aimElapsed_ = -1.f;  // below 0: no eased turn running
};

}  // namespace engine
