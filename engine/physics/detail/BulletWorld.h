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
//
// Resting triggers: a trigger that moves with a body is tested by every step
// while it moves. A step whose placement of it is the one the previous step
// already tested it at lets it rest: Bullet then skips its pairs whose other
// side is static or asleep, as neither side has moved since that test and
// the pair's contact points would come out the same. It wakes at its next
// new placement, and every resting trigger wakes when anything static moves
// or the world's membership changes (a new pair must be tested the step it
// appears). Bodies' own sleep is Bullet's: a body falls asleep once it and
// everything it touches or is jointed to have moved slower than 0.8 m/s and
// turned slower than 2 rad/s for 1 s. (Bullet's own 1 rad/s let a limb
// rocking against a joint's limit keep a fallen body awake for good; its
// own 2 s kept every fallen body that had come to rest in the fight's steps
// for a second longer.)
//
// Contacts: Bullet's, but for a capsule over the top of a static box, which
// BoxFaceAlgorithm.h finds without Bullet's general search.
//
// Inert bodies: a kinematic body with no solid collider (a living
// character's bone, posed by its animation and waiting to become a ragdoll)
// can touch nothing and be pushed by nothing, so it stays out of Bullet's
// world, and so do joints between two of them; everything else about it is
// kept as for any body (its pose follows its object, its triggers follow
// it), but its Bullet pose is worked out from its object only when
// something reads it (BodyEntry::RefreshPose), not at every step. It joins
// Bullet when it stops being inert (it is rebuilt then), or
// when a joint ties it to a body that is not inert. Bullet would only spend
// each step on it: its bounds, its broadphase proxy, its velocity from its
// last move (nothing reads that: no contact can involve it), the joint rows.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/physics/CollisionMatrix.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/detail/BoxFaceAlgorithm.h"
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
    // parenting: the scene's Scene::ParentingStamp().
    void Sync(std::uint64_t parenting);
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
    // parenting: as for Sync.
    void CheckColliders(std::uint64_t parenting);
    void RebuildCollider(ColliderEntry& entry);
    void RebuildBody(BodyEntry& body);
    void ApplyBodySettings(BodyEntry& body, const RigidBody& settings);
    // Remakes hierarchyOrder_ (and each body's list of bodies above it) when
    // bodies joined, left or changed parents.
    void OrderBodies(std::uint64_t parenting);
    void SyncPoses();
    // Places the compound's children about the body's centre of mass (their
    // volumes share out the mass) and turns it to the principal axes; keeps
    // the object's pose and motion. Needs its colliders' placements in the object's frame.
    void Recentre(BodyEntry& body);
    // Moves Bullet's frame of the body to massFrame (in the object's frame),
    // keeping the object's pose and the velocity of every point of the body.
    void MoveMassFrame(BodyEntry& body, const btTransform& massFrame);
    // Gives Bullet the body's one collider itself where it sits on the mass
    // frame, else the compound of its colliders.
    void ChooseShape(BodyEntry& body);
    // A collider of the body moved within it: new centre of mass and inertia, and awake.
    void Reshaped(BodyEntry& body);
    // Places every body's trigger where its body now is. Before a step, one
    // already tested where it stands rests; see the contract above.
    void PlaceAttachedTriggers(bool beforeStep = false);
    // Places a body's trigger where its body now is; false if it already
    // stood there.
    static bool PlacementChanged(ColliderEntry& entry);
    void WakeAttachedTriggers();
    void MakeJoints();
    void DropJointsOf(const BodyEntry& body);
    static bool Inert(const BodyEntry& body) { return body.kinematic && body.parts.empty(); }
    void AddToBullet(BodyEntry& body);
    // Puts each joint (and any inert body it ties to one that is not) in or
    // out of Bullet's world, after bodies were rebuilt or joints made.
    void PlaceJoints();
    void RemoveConstraint(JointEntry& joint);
    void KinematicMoved(BodyEntry& body);
    // Wakes every body jointed to a kinematic body that moved since the last step.
    void WakeJointedToMoved();

    PhysicsSettings settings_;
    const CollisionMatrix& matrix_;

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<BoxFaceAlgorithm::Functions> boxFace_;  // registered with dispatcher_
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;
    std::unique_ptr<PairFilter> filter_;
    btEmptyShape emptyShape_;

    std::map<std::uint64_t, std::unique_ptr<ColliderEntry>> colliders_;  // by serial
    std::map<std::uint64_t, std::unique_ptr<BodyEntry>> bodies_;         // by registration
    std::map<std::uint64_t, std::unique_ptr<JointEntry>> joints_;        // by registration
    // How many of joints_ have their constraint: with all of them, a sync has
    // no joint to make.
    std::size_t connectedJoints_ = 0;
    // The entries of colliders_ and bodies_ in the maps' order, walked by
    // every sync and step; kept in step with the maps on every add and remove.
    std::vector<ColliderEntry*> colliderList_;
    std::vector<BodyEntry*> bodyList_;
    std::vector<BodyEntry*> hierarchyOrder_;  // bodies, parents before children
    std::uint64_t nextBodyId_ = 1;
    std::uint64_t nextJointId_ = 1;
    std::uint64_t steps_ = 0;
    std::uint64_t orderedAtParenting_ = ~std::uint64_t{0};  // the parenting stamp hierarchyOrder_ was made at
    std::uint64_t ownersAtParenting_ =
        ~std::uint64_t{0};  // the parenting stamp colliders' owners were found at
    bool structureDirty_ = true;
    bool kinematicMoved_ = false;  // some body's kinematicMoved is set
    bool placeJoints_ = false;     // a body was rebuilt or a joint made or dropped since PlaceJoints
    bool wakeTriggers_ = true;     // something static moved or membership changed since the last step
    ContactTracker contacts_;
};

}  // namespace engine::detail
