#pragma once
// The physics system of a scene: Bullet stepped at a fixed rate, the contact
// events it finds, ray casts and overlap queries.
//
// Add it with scene.AddSystem<PhysicsWorld>(settings). Colliders, bodies and
// joints find it through GetScene().GetSystem<PhysicsWorld>() when they are
// enabled (a world added after they were enabled adopts them on its first
// frame); with no world in the scene they do nothing.
//
// One physics phase (OnPhysics), in this order:
//   1. sync: colliders and bodies enabled, disabled or changed since the last
//      sync are added, removed or rebuilt; every body or collider whose object
//      or any ancestor had its pose written since the last sync (compared by
//      Object::ChainPoseStamp) is teleported there (velocity kept);
//   2. the frame's time is added to an accumulator and whole fixed steps are
//      run (at most maxStepsPerFrame; time owed beyond that is dropped).
//      Pending MovePosition / MoveRotation of kinematic bodies take effect in
//      the first of them, swept so that they push and touch what lies in the
//      way; forces added since the last step act over the first of them;
//   3. dynamic bodies, and kinematic bodies that were moved, write their world
//      pose back with Object::SetPoseFromPhysics (parents before children);
//      a kinematic body that was not moved but sits below one of those keeps
//      its local pose, and its simulated pose is placed where its object now
//      is (a placement: no sweep, no velocity);
//   4. contacts that began during the steps are delivered: trigger entries
//      (either collider a trigger) and collision starts, once per new pair,
//      ordered by the pair's collider serials (lower serial first, then the
//      other serial). Each goes to the enabled components of both colliders'
//      objects, and also of the body's object when a collider sits below its
//      body; side of the lower serial first. A pair that stops touching and
//      touches again is new again. Callbacks may destroy, disable or move
//      anything.
//
// Same settings, same scene and same inputs give the same results, frame for
// frame (nothing here draws random numbers or depends on addresses).
//
// Lifetime: the world holds only Weak handles to components; components hold
// a Weak handle to the world. Either may go first.
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class RigidBody;
class CharacterJoint;

namespace detail {
class BulletWorld;
}

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    explicit PhysicsWorld(PhysicsSettings settings = {});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    LifeToken& Lifetime() { return life_; }

    void OnPhysics(Scene& scene, float dt) override;

    // --- settings ---
    const PhysicsSettings& Settings() const { return settings_; }
    Vec3 Gravity() const { return settings_.gravity; }
    void SetGravity(const Vec3& gravity);
    const CollisionMatrix& GetCollisionMatrix() const { return matrix_; }
    // Applies to pairs from the next sync on (pairs of layers that no longer
    // collide stop touching without an event).
    void SetCollisionMatrix(const CollisionMatrix& matrix);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool LayersCollide(int a, int b) const { return matrix_.Collide(a, b); }

    // --- queries (see the current objects' poses; colliders and trigger
    // volumes alike; a ray that starts inside a collider never hits it) ---
    // Nearest hit within maxDistance along the normalised direction, among
    // enabled colliders whose object's layer is in layerMask.
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                 RaycastHit& hit);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);
    // Every hit (one per collider), nearest first; equal distances keep
    // collider creation order.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);
    // Enabled colliders touching or inside the sphere, in collider creation
    // order. The pointers are for use now, not to keep.
    std::vector<Collider*> OverlapSphere(const Vec3& center, float radius,
                                         LayerMask layerMask = PhysicsLayers::kDefaultRaycastLayers);

    // --- introspection ---
    // Fixed steps run since the world was made.
    std::uint64_t StepCount() const;
    // Colliders currently in the world (enabled, with this world).
    std::size_t ColliderCount() const;

private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterJoint;

    detail::BulletWorld& Impl() { return *impl_; }
    // Joins components that were enabled before the world existed.
    void Adopt(Scene& scene);
    // Calls fn(collider, shape) for every enabled collider in the world whose
    // layer is in mask, in serial order.
    template <class Fn>
    void ForEachCollider(LayerMask mask, Fn&& fn);

    PhysicsSettings settings_;
    CollisionMatrix matrix_;
    std::unique_ptr<detail::BulletWorld> impl_;
    double accumulator_ = 0.0;  // simulated time owed, seconds
    bool adopted_ = false;
    LifeToken life_;
};

}  // namespace engine
