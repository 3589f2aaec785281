#pragma once
// What the world keeps for each collider, body and joint it holds. Owned by
// BulletWorld; components reach their entry only through it (a RigidBody also
// keeps a pointer to its entry, cleared by the world whenever the entry goes).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/physics/ColliderShape.h"

namespace engine {
class Collider;
class RigidBody;
class CharacterJoint;
}  // namespace engine

namespace engine::detail {

struct BodyEntry;
struct ColliderEntry;

// Stored as the user pointer of every Bullet collision object: exactly one of
// the two is set (a body's compound, or a collider's own object).
struct ProxyRef {
    BodyEntry* body = nullptr;
    ColliderEntry* collider = nullptr;
};

constexpr std::uint64_t kNeverSynced = ~std::uint64_t{0};

struct ColliderEntry {
    Weak<Collider> collider;
    std::uint64_t serial = 0;
    bool trigger = false;
    int layer = 0;
    BodyEntry* owner = nullptr;          // body this collider belongs to, or null (static)
    std::uint64_t stamp = kNeverSynced;  // object's chain pose stamp at the last sync
    ColliderShape shape;                 // world shape at the last sync
    // Placement in the owner's object frame (not its Bullet frame: see
    // BodyEntry::massFrame).
    btTransform local = btTransform::getIdentity();
    std::unique_ptr<btCollisionShape> btShape;
    // Own collision object: static colliders and triggers. A solid collider of
    // a body is a child of the body's compound instead (childIndex).
    std::unique_ptr<btCollisionObject> object;
    int childIndex = -1;
    // A body's trigger rests (Bullet: asleep, so pairs whose other side is
    // asleep or static are not tested again) once a step has tested it at its
    // current placement; any new placement wakes it. See BulletWorld.h.
    bool testedHere = false;
    // What the own object of a body's trigger was last placed from: the
    // body's Bullet pose, its mass frame's inverse and the trigger's local
    // placement. The same bits again make the same placement, which the
    // object already has (nothing else moves it).
    struct PlacedFrom {
        bool known = false;  // false: not placed by PlaceAttachedTriggers since the object was made
        btTransform body = btTransform::getIdentity();
        btTransform massFrameInverse = btTransform::getIdentity();
        btTransform local = btTransform::getIdentity();
    } placedFrom;
    bool dirty = true;        // shape or kind must be rebuilt at the next sync
    bool posePending = true;  // placement must be brought up to date at the next sync
    ProxyRef proxy;

    bool IsPartOfBody() const { return owner && !trigger; }
};

struct BodyEntry {
    Weak<RigidBody> body;
    std::uint64_t id = 0;  // registration order
    int layer = 0;
    int depth = 0;  // hierarchy depth of the body's object
    // The bodies in the world whose objects are ancestors of this one's, and
    // whether the write-back under way has written this body's object (or
    // placed it, carried); both kept with BulletWorld's hierarchy order.
    std::vector<BodyEntry*> above;
    bool written = false;
    // The object's chain pose stamp when the write-back last wrote it.
    std::uint64_t writtenAt = kNeverSynced;
    bool kinematic = false;
    std::unique_ptr<btRigidBody> rb;
    std::unique_ptr<btCompoundShape> compound;  // null while out of the world
    std::vector<ColliderEntry*> parts;          // compound children, in child order
    // Bullet's frame of the body is its centre of mass turned to its principal
    // axes, which is generally not its object's origin: massFrame is that
    // frame in the object's frame (identity while the body has no solid
    // collider). Bullet pose = object pose * massFrame; the compound's
    // children are placed in it, and the body's linear velocity is that of
    // the centre of mass.
    btTransform massFrame = btTransform::getIdentity();
    btTransform massFrameInverse = btTransform::getIdentity();
    // Principal moments of inertia per kilogram of mass (m^2), about massFrame's
    // axes; with no solid collider, those of a 0.5 m ball.
    btVector3 unitInertia{btScalar(0.1), btScalar(0.1), btScalar(0.1)};
    bool reshaped = false;  // a collider moved within the body: recentre at the end of the pose sync
    std::uint64_t stamp = kNeverSynced;
    bool dirty = true;  // membership or settings changed: rebuild at the next sync
    bool inWorld = false;
    // rb is in Bullet's world: false for an inert body (BulletWorld.h).
    bool inBullet = false;
    // An inert body's object moved since rb's pose was last set: the pose
    // is worked out from the object when read (RefreshPose), not each step.
    mutable bool poseStale = false;
    // Moved since the last step while kinematic and in Bullet: the bodies
    // jointed to it wake (Bullet wakes only what a kinematic body touches).
    bool kinematicMoved = false;
    // Pending MovePosition / MoveRotation.
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vec3 movePosition{0.f};
    Quat moveRotation{1.f, 0.f, 0.f, 0.f};
    bool movedByPhysics = false;  // pose must be written back after the steps
    Vec3 contactVelocity{0.f};    // linear velocity the last step started with
    ProxyRef proxy;

    // The object's world pose as Bullet has it, and the Bullet pose of an
    // object world pose.
    btTransform ObjectPose() const {
        RefreshPose();
        return rb->getWorldTransform() * massFrameInverse;
    }
    btTransform BulletPose(const btTransform& objectPose) const { return objectPose * massFrame; }
    // Sets rb's pose (and its interpolation pose) from the object's when stale.
    void RefreshPose() const;
};

struct JointEntry {
    Weak<CharacterJoint> joint;
    std::uint64_t id = 0;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    bool inBullet = false;  // constraint is in Bullet's world: false while both ends are inert
};

}  // namespace engine::detail
