/*
 * Drags its own object with the pointer: OnUpdate records depth and offset on a press that
 * PressedOnSelf accepts, then repositions the object each frame until the button is up.
 */
#include "game/board/GizmosController.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

bool GizmosController::PressedOnSelf(const engine::Vec2& pointer) const {
    engine::Camera* camera = engine::Camera::Main(GetScene());
    auto* physics = GetScene().GetSystem<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    if (!camera || !physics || !physics->Raycast(camera->ScreenPointToRay(pointer), hit)) return false;
    return hit.object.Get() == &GetObject();
}

void GizmosController::OnUpdate() {
    const engine::Input* input = GetScene().GetSystem<engine::Input>();
    engine::Camera* camera = engine::Camera::Main(GetScene());
    if (!input || !camera) return;
    const engine::Vec2 pointer = input->MousePosition();
    if (input->GetMouseButtonDown() && PressedOnSelf(pointer)) {
        pressed_ = true;
        // Set before the offset, which is measured at this depth. With the object at x 5 and the
        // pointer's world point at 4.8, the offset is 0.2, so a pointer at 6 puts the object at
        // 6.2.
        screenPoint = camera->WorldToScreenPoint(GetObject().Position());
        offset = GetObject().Position() - camera->ScreenToWorldPoint(engine::Vec3(pointer, screenPoint.z));
    }
    if (!input->GetMouseButton()) {
        pressed_ = false;
        return;
    }
    if (pressed_)
        GetObject().SetPosition(camera->ScreenToWorldPoint(engine::Vec3(pointer, screenPoint.z)) + offset);
}

}  // namespace game
