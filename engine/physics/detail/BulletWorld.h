#pragma once
// The Bullet side of a PhysicsWorld: the dynamics world and the entries of
// every registered collider, body and joint.
//
// Registration happens synchronously from the components' enable / disable
// hooks. Building Bullet objects is deferred to Sync(), which runs before
// every step and keeps everything in a fixed order (entries are ordered by
// collider serial and registration order), so the same scene gives the same
// simulation. Removal is immediate: nothing in Bullet refers to a removed
// entry after Remove*() returns.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/Entries.h"
#include "engine/physics/detail/PairFilter.h"

namespace engine {
class Collider;
class RigidBody;
class CharacterJoint;
}  // namespace engine

namespace engine::detail {

class BulletWorld {
public:
    BulletWorld(const PhysicsSettings& settings, const CollisionMatrix& matrix);
    ~BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // --- registration (from component hooks) ---
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider, bool kindChanged);
    void AddBody(RigidBody& body);
    void RemoveBody(RigidBody& body);
    void BodyChanged(RigidBody& body);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    bool IsJointConnected(const CharacterJoint& joint) const;

    // --- frame ---
    // Brings Bullet up to date with the components and object poses.
    void Sync();
    // Runs one fixed step: pending moves, simulation, contact scan.
    void StepOnce(float dt);
    // Writes moved bodies' poses back to their objects, and places kinematic
    // bodies carried by those where their objects now are.
    void WriteBack();
    void DeliverContacts() { contacts_.Deliver(); }

    void SetGravity(const Vec3& gravity);
    void MatrixChanged();
    std::uint64_t StepCount() const { return steps_; }
    const std::map<std::uint64_t, std::unique_ptr<ColliderEntry>>& Colliders() const { return colliders_; }
    btDiscreteDynamicsWorld& Dynamics() { return *dynamics_; }

private:
    bool Owns(const BodyEntry* body) const;
    BodyEntry* FindOwner(const Collider& collider) const;
    // Takes a body out of Bullet and drops its compound; rebuilt at the next sync.
    void Invalidate(BodyEntry& body);
    void RemoveOwnObject(ColliderEntry& entry);
    void CheckColliders();
    void RebuildCollider(ColliderEntry& entry);
    void RebuildBody(BodyEntry& body);
    void ApplyBodySettings(BodyEntry& body, const RigidBody& settings);
    void OrderBodies();
    void SyncPoses();
    // Places the compound's children about the body's centre of mass (their
    // volumes share out the mass) and turns it to the principal axes; keeps
    // the object's pose and motion. Needs its colliders' placements in the object's frame.
    void Recentre(BodyEntry& body);
    // Moves Bullet's frame of the body to massFrame (in the object's frame),
    // keeping the object's pose and the velocity of every point of the body.
    void MoveMassFrame(BodyEntry& body, const btTransform& massFrame);
    // A collider of the body moved within it: new centre of mass and inertia, and awake.
    void Reshaped(BodyEntry& body);
    void PlaceAttachedTriggers();
    void MakeJoints();
    void DropJointsOf(const BodyEntry& body);

    PhysicsSettings settings_;
    const CollisionMatrix& matrix_;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<PairFilter> filter_;
    btEmptyShape emptyShape_;

    std::map<std::uint64_t, std::unique_ptr<ColliderEntry>> colliders_;  // by serial
    std::map<std::uint64_t, std::unique_ptr<BodyEntry>> bodies_;         // by registration
    std::map<std::uint64_t, std::unique_ptr<JointEntry>> joints_;        // by registration
    std::vector<BodyEntry*> hierarchyOrder_;                             // bodies, parents before children
    std::uint64_t nextBodyId_ = 1;
    std::uint64_t nextJointId_ = 1;
    std::uint64_t steps_ = 0;
    bool structureDirty_ = true;
    ContactTracker contacts_;
};

}  // namespace engine::detail
