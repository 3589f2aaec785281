/*
 * Pulls the marker sideways with a pointer drag and eases it back afterwards. OnUpdate() keeps
 * isPressed, measures the drag from startPos and moves the marker through LerpMoveToPoint(). On
 * release the LerpToStartPoint() routine takes over; it runs only while isPressed is false, so the
 * two do not pull against each other.
 */
#include "game/course/LookAtTransformMover.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/UIPointer.h"
#include "game/board/InputFeature.h"
#include "game/flow/_GameSettings.h"

namespace game {

void LookAtTransformMover::OnCreated() {
    input_ = GetScene().FindObjectOfType<InputFeature>();
}

void LookAtTransformMover::OnEnabled() {
    // Relies on input_ having been found in OnCreated(). OnDisabled() drops the subscription, so a
    // disabled marker ignores slide resets.
    if (auto* input = input_.Get())
        resetSubscription_ = input->OnResetSlide.Subscribe([this] { ResetPositions(); });
}

void LookAtTransformMover::OnDisabled() {
    resetSubscription_.Reset();
}

bool LookAtTransformMover::PointerPoint(engine::Vec3& out) const {
    const engine::Input* input = GetScene().GetSystem<engine::Input>();
    const engine::Camera* camera = engine::Camera::Main(GetScene());
    if (!input || !camera) return false;
    const engine::Vec2 p = input->MousePosition();
    out = camera->ScreenToWorldPoint(engine::Vec3(p.x, p.y, kDepth));
    return true;
}

void LookAtTransformMover::OnUpdate() {
    const engine::Input* input = GetScene().GetSystem<engine::Input>();
    if (!input) return;
    const auto* ui = GetScene().GetSystem<engine::UIPointer>();
    // The widget test applies to the press alone; a drag that later passes over a widget goes on
    // and can end there.
    const bool down = input->GetMouseButtonDown() && !(ui && ui->PointerOnUI());
    const bool up = input->GetMouseButtonUp() || (releaseOwed_ && !down);
    releaseOwed_ = false;
    if (down) {
        isPressed = true;
        PointerPoint(startPos);
        // If the button is already up in the frame of its press, the release is owed: the next
        // frame treats it as a release, unless a new press comes first.
        releaseOwed_ = !input->GetMouseButton();
    } else if (up && isPressed) {
        // Cleared before the routine starts, because the routine's loop ends at once while
        // isPressed is true.
        isPressed = false;
        StartRoutine(LerpToStartPoint());
        deltaX = 0.f;
    }
    if (!isPressed) return;
    engine::Vec3 current;
    if (!PointerPoint(current)) return;
    const float d = current.x - startPos.x;
    // Beyond the limit deltaX keeps its last value: a drag of 5 and then 7 leaves it at 5.
    if (std::fabs(d) <= kLimit) deltaX = d;
    LerpMoveToPoint(engine::Vec3(deltaX, 0.f, kRestZ));
}

void LookAtTransformMover::LerpMoveToPoint(const engine::Vec3& target) {
    const _GameSettings* settings = _GameSettings::instance(GetScene());
    // Without settings the coefficient is 0 and the marker stays where it is.
    const float coeff = settings ? settings->settings.charactersLookAtLerpCoeff : 0.f;
    // With a coefficient of 10 and a frame of 0.02 s, t is 0.2, a fifth of the remaining way. The
    // clamp keeps a long frame from overshooting the target.
    const float t = std::clamp(GetScene().GetTime().deltaTime * coeff, 0.f, 1.f);
    engine::Object& self = GetObject();
    const engine::Vec3 local = self.LocalPosition();
    self.SetLocalPosition(local + (target - local) * t);
}

engine::Routine LookAtTransformMover::LerpToStartPoint() {
    // Each pull covers only a share of what is left, so the loop stops at a small distance instead
    // of waiting for an exact match.
    while (!isPressed && engine::math::Distance(GetObject().LocalPosition(), RestPoint()) > kArrived) {
        LerpMoveToPoint(RestPoint());
        co_await engine::WaitFrames(1);
    }
}

void LookAtTransformMover::ResetPositions() {
    if (!isPressed) return;
    PointerPoint(startPos);
    deltaX = 0.f;
}

}  // namespace game
