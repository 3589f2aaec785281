#pragma once
// Debug tool: press on any object on the objectMask layers and carry it over
// the plane movePlane with the pointer. It takes no part in the game's rules,
// raises and handles no game event, and acts only where a scene places it.
//
// Every frame, three independent checks in this order: went down (pick),
// held (carry), went up (let go). A picked body is made kinematic; letting go
// clears its movement constraints and leaves it kinematic.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/Ray.h"

namespace engine {
class Camera;
class Collider;
class RigidBody;
}  // namespace engine

namespace game {

class ObjectMover : public engine::Component {
public:
    static constexpr float kRayLength = 100.f;  // world units

    engine::LayerMask objectMask = engine::PhysicsLayers::kNothing;
    engine::Weak<engine::Collider> movePlane;
    engine::Weak<engine::Object> currentObject;
    engine::Weak<engine::RigidBody> m_rigidbody;
    // The scene's main camera when created; taken again at use when missing.
    engine::Weak<engine::Camera> cam;

    // Picks the object under the pointer on objectMask and moves it to the hit point.
    void FindObject();
    // Carries the picked object to the pointer's point on movePlane.
    void MoveObject();
    void ResetObjects();

    void OnCreated() override;
    void OnUpdate() override;

private:
    bool PointerRay(engine::Ray& ray);
};

}  // namespace game
