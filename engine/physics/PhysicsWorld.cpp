/*
 * Drives the simulation at a fixed rate from variable frame times and answers ray and overlap
 * queries. Each physics phase syncs the Bullet side with the scene, runs the whole steps owed,
 * writes poses back and then delivers contacts; that order lets callbacks see finished poses.
 * Queries do not go through Bullet: they walk the registered colliders, reject by bounding sphere
 * and then run the exact shape test. Gravity and layer changes are stored here and also passed on
 * to the Bullet side.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletWorld.h"

namespace engine {

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : settings_(settings) {
    // Written as a negated comparison so that NaN is replaced too. A zero step would keep the
    // stepping loop from using up any time.
    if (!(settings_.fixedStep > 0.f)) settings_.fixedStep = 1.f / 60.f;
    settings_.maxStepsPerFrame = std::max(1, settings_.maxStepsPerFrame);
    // Created last because it takes the corrected settings.
    impl_ = std::make_unique<detail::BulletWorld>(settings_, matrix_);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Adopt(Scene& scene) {
    adopted_ = true;
    scene.Walk(false, [&](Object& o) {
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (!c.IsEnabled()) continue;
            // A body that already joined this world returns early from Join, so one enabled after
            // the world was added is not registered twice.
            if (auto* rb = dynamic_cast<RigidBody*>(&c)) rb->Join(*this);
            if (auto* col = dynamic_cast<Collider*>(&c)) col->Join(*this);
            if (auto* joint = dynamic_cast<CharacterJoint*>(&c)) joint->Join(*this);
        }
        return true;
    });
}

void PhysicsWorld::OnPhysics(Scene& scene, float dt) {
    if (!adopted_) Adopt(scene);
    impl_->Sync(scene.ParentingStamp());
    const double step = settings_.fixedStep;
    // A negative dt adds nothing, and neither does NaN, because std::max returns its first
    // argument when the comparison is false.
    accumulator_ += std::max(0.f, dt);
    int steps = 0;
    // A frame of exactly one step must not lose it to rounding.
    while (accumulator_ >= step * (1.0 - 1e-4) && steps < settings_.maxStepsPerFrame) {
        impl_->StepOnce(settings_.fixedStep);
        // Can go slightly below zero when the tolerance let a step run early; the shortfall is
        // carried over and repaid by later frames.
        accumulator_ -= step;
        ++steps;
    }
    // Reached when the step cap ended the loop. At 1/60 s and a cap of 4, a 0.11 s frame owes 6.6
    // steps, runs 4, drops 2 and keeps 0.6 of a step (0.01 s).
    if (accumulator_ >= step) accumulator_ = std::fmod(accumulator_, step);
    if (steps > 0) impl_->WriteBack();
    impl_->DeliverContacts();
}

void PhysicsWorld::SetGravity(const Vec3& gravity) {
    settings_.gravity = gravity;
    impl_->SetGravity(gravity);
}

void PhysicsWorld::SetCollisionMatrix(const CollisionMatrix& matrix) {
    if (matrix == matrix_) return;
    matrix_ = matrix;
    impl_->MatrixChanged();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Edits a copy so that SetCollisionMatrix can compare it with the current matrix and skip the
    // update when nothing changed, as with an out-of-range layer.
    CollisionMatrix m = matrix_;
    m.Set(a, b, !ignore);
    SetCollisionMatrix(m);
}

std::uint64_t PhysicsWorld::StepCount() const {
    return impl_->StepCount();
}

std::size_t PhysicsWorld::ColliderCount() const {
    return impl_->Colliders().size();
}

// ----------------------------------------------------------------- queries

template <class Fn>
void PhysicsWorld::ForEachCollider(LayerMask mask, Fn&& fn) {
    // Gathered first so that the list cannot change under the caller.
    std::vector<Weak<Collider>> all;
    all.reserve(impl_->Colliders().size());
    for (const auto& [serial, e] : impl_->Colliders()) all.push_back(e->collider);
    for (auto& w : all) {
        Collider* c = w.Get();
        // The handle is checked again here because an earlier fn call may have removed or disabled
        // this collider.
        if (!c || !c->IsEnabled() || !PhysicsLayers::Contains(mask, c->GetObject().Layer())) continue;
        fn(*c, c->WorldShape());
    }
}

namespace {

// Cheap rejection by the shape's bounding sphere.
bool MayHit(const Ray& ray, const Vec3& unitDir, float maxDistance, const ColliderShape& shape) {
    const float r = shape.BoundingRadius();
    const Vec3 v = shape.position - ray.origin;
    // Signed distance along the ray to the point nearest the sphere's centre; negative means the
    // centre lies behind the origin.
    const float along = glm::dot(v, unitDir);
    // With r = 1 and maxDistance = 10, a centre 10.5 along is kept because its near side may be in
    // reach, while 11.5 or -1.5 is rejected.
    if (along < -r || along - r > maxDistance) return false;
    const Vec3 off = v - unitDir * along;
    return glm::dot(off, off) <= r * r;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask layerMask) {
    std::vector<RaycastHit> hits;
    const float length = glm::length(ray.direction);
    // A zero direction cannot be normalised. The negated tests also turn away NaN, while an
    // infinite maxDistance passes.
    if (!(length > 0.f) || !(maxDistance >= 0.f)) return hits;
    const Vec3 unit = ray.direction / length;
    const Ray unitRay{ray.origin, unit};
    ForEachCollider(layerMask, [&](Collider& c, const ColliderShape& shape) {
        if (!MayHit(unitRay, unit, maxDistance, shape)) return;
        float distance = 0.f;
        Vec3 normal(0.f);
        if (!shape.Raycast(unitRay, maxDistance, distance, normal)) return;
        RaycastHit hit;
        hit.collider = &c;
        hit.object = &c.GetObject();
        hit.rigidbody = c.AttachedRigidBody();
        hit.point = ray.origin + unit * distance;
        hit.normal = normal;
        hit.distance = distance;
        hits.push_back(hit);
    });
    // Hits arrive in collider serial order, and only a stable sort keeps that order for equal
    // distances.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask layerMask) {
    // Gathers and sorts every hit to find the nearest, so it costs as much as RaycastAll. On a
    // miss, hit is left untouched.
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return false;
    hit = hits.front();
    return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                           RaycastHit& hit) {
    return Raycast(Ray{origin, direction}, hit, maxDistance, layerMask);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask layerMask) {
    std::vector<Collider*> out;
    ForEachCollider(layerMask, [&](Collider& c, const ColliderShape& shape) {
        // If the centres are farther apart than both radii together, the shapes cannot touch,
        // which spares the closest-point work.
        const float reach = shape.BoundingRadius() + radius;
        if (glm::dot(shape.position - center, shape.position - center) > reach * reach) return;
        // A centre inside the shape is its own closest point, so d is zero and the collider counts
        // even at radius 0.
        const Vec3 d = shape.ClosestPoint(center) - center;
        if (glm::dot(d, d) <= radius * radius) out.push_back(&c);
    });
    return out;
}

}  // namespace engine
