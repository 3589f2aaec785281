/*
 * Ties a collider's life to the physics world and answers queries against this one shape. Enabling
 * joins the world, and setters report changes only while joined. Queries build a fresh
 * ColliderShape from the object's current pose, so they need no world and do not depend on its
 * last sync.
 */
#include "engine/physics/Collider.h"

#include <atomic>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine {

namespace {
// Serials only order colliders among themselves; they start at 1 so that 0
// can mean "none".
std::atomic<std::uint64_t> gNextSerial{1};
}  // namespace

Collider::Collider() : serial_(gNextSerial.fetch_add(1)) {}

// Covers a collider destroyed while still joined; the weak pointer is null if the world went
// first.
Collider::~Collider() {
    if (PhysicsWorld* w = world_.Get()) w->Impl().RemoveCollider(*this);
}

// Safe to repeat for the same world: the collider is added once.
void Collider::Join(PhysicsWorld& world) {
    if (world_.Get() == &world) return;
    world_ = &world;
    world.Impl().AddCollider(*this);
}

void Collider::OnEnabled() {
    if (PhysicsWorld* w = GetScene().GetSystem<PhysicsWorld>()) Join(*w);
}

void Collider::OnDisabled() {
    if (PhysicsWorld* w = world_.Get()) w->Impl().RemoveCollider(*this);
    world_.Reset();
}

void Collider::SetTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    // True marks a change between trigger and solid, where ShapeChanged() passes false.
    if (PhysicsWorld* w = world_.Get()) w->Impl().ColliderChanged(*this, true);
}

void Collider::SetCenter(const Vec3& center) {
    center_ = center;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (PhysicsWorld* w = world_.Get()) w->Impl().ColliderChanged(*this, false);
}

// Disabled bodies are skipped, and the search goes on to the other bodies on the object and then
// to its ancestors.
RigidBody* Collider::AttachedRigidBody() const {
    for (const Object* o = &GetObject(); o; o = o->Parent())
        for (RigidBody* rb : o->GetComponents<RigidBody>())
            if (rb->IsEnabled()) return rb;
    return nullptr;
}

// The size takes the scale through LocalShape(), while the centre takes the object's full
// transform, so an offset centre turns and scales with the object.
ColliderShape Collider::WorldShape() const {
    const Object& o = GetObject();
    ColliderShape s = LocalShape(o.LossyScale());
    s.position = o.TransformPoint(center_);
    s.rotation = o.Rotation();
    return s;
}

// hit is written only on success; a miss leaves the caller's value as it was.
bool Collider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
    if (!IsEnabled()) return false;
    float distance = 0.f;
    Vec3 normal(0.f);
    if (!WorldShape().Raycast(ray, maxDistance, distance, normal)) return false;
    Collider* self = const_cast<Collider*>(this);
    hit.collider = self;
    hit.object = &self->GetObject();
    hit.rigidbody = AttachedRigidBody();
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    return true;
}

Vec3 Collider::ClosestPoint(const Vec3& point) const {
    return WorldShape().ClosestPoint(point);
}

}  // namespace engine
