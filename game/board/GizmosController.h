#pragma once
// Debug tool: a press on this object's own collision volume lets the pointer
// drag the object at the depth it had at the press, keeping the offset
// between the object and the pointer's world point. Takes no part in the
// game's rules and acts only where a scene places it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class GizmosController : public engine::Component {
public:
    // The object's screen position at the press; z is its depth in front of the camera.
    engine::Vec3 screenPoint{0.f};
    // The object's position minus the pointer's world point at the press.
    engine::Vec3 offset{0.f};

    void OnUpdate() override;

private:
    // The nearest volume under the pointer is one of this object's own.
    bool PressedOnSelf(const engine::Vec2& pointer) const;
    bool pressed_ = false;
};

}  // namespace game
