/*
 * Lets the pointer pick up a scene object and slide it over a plane. OnUpdate drives it:
 * FindObject stores the object and its rigid body, MoveObject repositions the stored object while
 * the button is held, and ResetObjects forgets both. Picking and carrying each build a fresh ray
 * through PointerRay and do nothing when there is no camera or input.
 */
#include "game/board/ObjectMover.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace game {

void ObjectMover::OnCreated() {
    cam = engine::Camera::Main(GetScene());
}

bool ObjectMover::PointerRay(engine::Ray& ray) {
    if (!cam) cam = engine::Camera::Main(GetScene());
    engine::Camera* camera = cam.Get();
    const engine::Input* input = GetScene().GetSystem<engine::Input>();
    if (!camera || !input) return false;
    ray = camera->ScreenPointToRay(input->MousePosition());
    return true;
}

void ObjectMover::OnUpdate() {
    const engine::Input* input = GetScene().GetSystem<engine::Input>();
    if (!input) return;
    // The tests are not exclusive: a press and release within one frame picks the object and lets
    // it go again in the same update.
    if (input->GetMouseButtonDown()) FindObject();
    if (input->GetMouseButton()) MoveObject();
    if (input->GetMouseButtonUp()) ResetObjects();
}

void ObjectMover::FindObject() {
    engine::Ray ray;
    auto* physics = GetScene().GetSystem<engine::PhysicsWorld>();
    engine::RaycastHit hit;
    // The order matters: PointerRay fills the ray that Raycast then uses, and a failure at any
    // step leaves the previous pick unchanged.
    if (!physics || !PointerRay(ray) || !physics->Raycast(ray, hit, kRayLength, objectMask)) return;
    engine::Object* picked = hit.object.Get();
    if (!picked) return;
    currentObject = picked;
    picked->SetPosition(hit.point);
    m_rigidbody = picked->GetComponent<engine::RigidBody>();
    if (!m_rigidbody) {
        // A part without a body of its own: carry its parent, whose body it is.
        m_rigidbody = picked->GetComponentInChildren<engine::RigidBody>();
        currentObject = picked->Parent();
    }
    // A kinematic body is not driven by forces or gravity, so physics does not work against the
    // positions set by hand.
    if (engine::RigidBody* body = m_rigidbody.Get()) body->SetKinematic(true);
}

void ObjectMover::MoveObject() {
    engine::Object* carried = currentObject.Get();
    engine::Collider* plane = movePlane.Get();
    engine::Ray ray;
    engine::RaycastHit hit;
    // Only the plane's own collider is tested, so objects in front of it do not block the carry;
    // on a miss the object keeps its last position.
    if (!carried || !plane || !PointerRay(ray) || !plane->Raycast(ray, hit, kRayLength)) return;
    carried->SetPosition(hit.point);
}

void ObjectMover::ResetObjects() {
    if (engine::RigidBody* body = m_rigidbody.Get()) body->SetConstraints(engine::RigidbodyConstraints::None);
    currentObject.Reset();
    m_rigidbody.Reset();
}

}  // namespace game
