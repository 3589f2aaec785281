#pragma once
// The drag marker: an object under the squad parent that follows the
// player's sideways drag and springs back when the finger is lifted.
//
// Every frame (OnUpdate):
//  1. a press (not one that starts on a widget) starts a drag: startPos :=
//     the pointer's world point at depth kDepth in front of the main camera;
//  2. otherwise a release ends it, starts the return and sets deltaX to 0;
//     a press released within one frame is released in the next frame;
//  3. while dragging, d := the pointer's world x at that depth - startPos.x;
//     when |d| <= kLimit deltaX := d; the marker is pulled toward
//     (deltaX, 0, kRestZ) in local space, so past the limit it holds at the
//     last distance within it (for a jump straight past it, at 0).
// The pull: local position += (target - local position) * t with
// t = frame time * charactersLookAtLerpCoeff, clamped to 0..1.
// The return, once a frame from the release on: pulled toward the rest
// point (0, 0, kRestZ) until within kArrived of it or until a new press.
//
// ResetPositions (InputFeature.OnResetSlide, raised while the input's slide
// timer is below 0) starts the drag afresh from where the pointer is now:
// startPos := its world point, deltaX := 0, so the marker eases back to the
// centre line and measures the drag from there. Outside a drag it does
// nothing.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace game {

class InputFeature;

class LookAtTransformMover : public engine::Component {
public:
    static constexpr float kDepth = 29.f;     // world units in front of the camera
    static constexpr float kLimit = 5.5f;     // largest |deltaX| followed
    static constexpr float kRestZ = -10.f;    // local z of the rest point
    static constexpr float kArrived = 0.05f;  // the return stops this near

    engine::Weak<engine::Object> squadTransform;  // for the templates; not read
    engine::Weak<engine::Object> parent;          // for the templates; not read
    bool isPressed = false;
    engine::Vec3 startPos{0.f};  // world point under the pointer at the press
    float deltaX = 0.f;          // the last accepted sideways drag

    static engine::Vec3 RestPoint() { return engine::Vec3(0.f, 0.f, kRestZ); }

    void LerpMoveToPoint(const engine::Vec3& target);
    void ResetPositions();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    engine::Routine LerpToStartPoint();
    // The pointer's world point at kDepth; false without a camera or input.
    bool PointerPoint(engine::Vec3& out) const;

    engine::Weak<InputFeature> input_;
    engine::Subscription resetSubscription_;
    bool releaseOwed_ = false;
};

}  // namespace game
