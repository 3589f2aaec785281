#include "engine/physics/detail/BulletWorld.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Object.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMath.h"

namespace engine::detail {

namespace {
// A body below both for kRestBeforeSleep may fall asleep (see BulletWorld.h).
constexpr btScalar kSleepSpeed = btScalar(0.8);       // m/s
constexpr btScalar kSleepSpin = btScalar(2.0);        // rad/s
constexpr btScalar kRestBeforeSleep = btScalar(1.0);  // s
}  // namespace

BulletWorld::BulletWorld(const PhysicsSettings& settings, const CollisionMatrix& matrix)
    : settings_(settings), matrix_(matrix) {
    // Bullet's pools of contact manifolds and collision algorithms are filled
    // (every page written) when the world is made; a scene of the game's
    // size keeps far fewer alive than the 4096 of each it would reserve, and
    // past the pools Bullet takes more from the heap, the same simulation.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 512;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    boxFace_ = std::make_unique<BoxFaceAlgorithm::Functions>(*config_);
    BoxFaceAlgorithm::Register(*dispatcher_, *boxFace_);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    dynamics_->setGravity(ToBt(settings.gravity));
    // Bullet keeps the rest a body needs before it sleeps in one variable
    // for the whole process; every world here uses the same.
    gDeactivationTime = kRestBeforeSleep;
    dynamics_->getSolverInfo().m_numIterations = std::max(1, settings.solverIterations);
    // Bounds are refreshed for awake objects only. A sleeping body's stay as
    // they were (whatever moves or reshapes it wakes it), and a static
    // collider's are refreshed where it is placed.
    dynamics_->setForceUpdateAllAabbs(false);
    filter_ = std::make_unique<PairFilter>(matrix_);
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
}

BulletWorld::~BulletWorld() {
    for (auto& [id, j] : joints_)
        if (j->constraint) RemoveConstraint(*j);
    joints_.clear();
    for (auto& [id, b] : bodies_) {
        if (b->inBullet) dynamics_->removeRigidBody(b->rb.get());
        // A body that outlives the world keeps its velocity for the next one.
        if (RigidBody* rb = b->body.Get()) {
            rb->velocity_ = ToVec3(b->rb->getLinearVelocity());
            rb->angularVelocity_ = ToVec3(b->rb->getAngularVelocity());
            rb->entry_ = nullptr;
        }
    }
    for (auto& [serial, c] : colliders_) RemoveOwnObject(*c);
    bodies_.clear();
    colliders_.clear();
    bodyList_.clear();
    colliderList_.clear();
    dynamics_->getPairCache()->setOverlapFilterCallback(nullptr);
}

// ------------------------------------------------------------ registration

void BulletWorld::AddCollider(Collider& collider) {
    if (colliders_.count(collider.Serial())) return;
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->serial = collider.Serial();
    entry->trigger = collider.IsTrigger();
    entry->proxy.collider = entry.get();
    ColliderEntry* added = entry.get();
    colliders_.emplace(entry->serial, std::move(entry));
    // Serials need not arrive in order: adding 3 to a list of 2 and 5 puts it between them, as in
    // the map.
    colliderList_.insert(std::upper_bound(colliderList_.begin(), colliderList_.end(), added,
                                          [](const ColliderEntry* x, const ColliderEntry* y) {
                                              return x->serial < y->serial;
                                          }),
                         added);
    structureDirty_ = true;
}

void BulletWorld::RemoveCollider(Collider& collider) {
    const auto it = colliders_.find(collider.Serial());
    if (it == colliders_.end()) return;
    ColliderEntry& e = *it->second;
    contacts_.EndPairsOf(e.serial);
    // A childIndex of 0 or more means the owner's compound still points at this collider's shape,
    // so the compound goes before the entry does.
    if (e.owner && e.childIndex >= 0) Invalidate(*e.owner);
    RemoveOwnObject(e);
    colliderList_.erase(std::find(colliderList_.begin(), colliderList_.end(), &e));
    colliders_.erase(it);
    structureDirty_ = true;
}

void BulletWorld::ColliderChanged(Collider& collider, bool kindChanged) {
    const auto it = colliders_.find(collider.Serial());
    if (it == colliders_.end()) return;
    it->second->dirty = true;
    if (kindChanged) contacts_.EndPairsOf(it->second->serial);
    structureDirty_ = true;
}

// Creates the btRigidBody around the empty shape but leaves it out of the dynamics world until
// RebuildBody adds it at the next sync. Pending forces move into Bullet here and are cleared so
// that they count once.
void BulletWorld::AddBody(RigidBody& body) {
    if (body.entry_) return;
    auto entry = std::make_unique<BodyEntry>();
    entry->body = &body;
    entry->id = nextBodyId_++;
    entry->proxy.body = entry.get();
    btRigidBody::btRigidBodyConstructionInfo info(body.Mass(), nullptr, &emptyShape_, btVector3(0, 0, 0));
    entry->rb = std::make_unique<btRigidBody>(info);
    entry->rb->setUserPointer(&entry->proxy);
    // Settings go in before the forces, because Bullet multiplies an applied force or torque by
    // the body's linear or angular factor, which is what drops it on frozen axes.
    ApplyBodySettings(*entry, body);
    entry->rb->setLinearVelocity(ToBt(body.velocity_));
    entry->rb->setAngularVelocity(ToBt(body.angularVelocity_));
    entry->rb->applyCentralForce(ToBt(body.pendingForce_));
    entry->rb->applyTorque(ToBt(body.pendingTorque_));
    body.pendingForce_ = body.pendingTorque_ = Vec3(0.f);
    body.entry_ = entry.get();
    bodyList_.push_back(entry.get());  // ids only grow
    bodies_.emplace(entry->id, std::move(entry));
    structureDirty_ = true;
}

// Hands the final velocity back to the component, then cuts the links to the entry before freeing
// it. Does nothing for a body not registered here.
void BulletWorld::RemoveBody(RigidBody& body) {
    BodyEntry* e = body.entry_;
    if (!Owns(e)) return;
    body.velocity_ = ToVec3(e->rb->getLinearVelocity());
    body.angularVelocity_ = ToVec3(e->rb->getAngularVelocity());
    DropJointsOf(*e);
    Invalidate(*e);
    // Its colliders become static, or join a body further up, at the next sync.
    for (auto& [serial, c] : colliders_) {
        if (c->owner != e) continue;
        c->owner = nullptr;
        c->dirty = true;
        RemoveOwnObject(*c);
    }
    body.entry_ = nullptr;
    // Would otherwise hold a dangling pointer. Being empty, it is remade by OrderBodies at the
    // next sync; until then StepOnce and WriteBack touch no body.
    hierarchyOrder_.clear();
    bodyList_.erase(std::find(bodyList_.begin(), bodyList_.end(), e));
    bodies_.erase(e->id);
    structureDirty_ = true;
}

void BulletWorld::BodyChanged(RigidBody& body) {
    if (!Owns(body.entry_)) return;
    body.entry_->dirty = true;
    structureDirty_ = true;
}

void BulletWorld::ApplyBodySettings(BodyEntry& e, const RigidBody& settings) {
    btRigidBody& rb = *e.rb;
    e.kinematic = settings.IsKinematic();
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (e.kinematic) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        const btScalar mass = settings.Mass();
        rb.setMassProps(mass, e.unitInertia * mass);
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
        rb.activate(true);
    }
    rb.updateInertiaTensor();
    rb.setSleepingThresholds(kSleepSpeed, kSleepSpin);
    rb.setDamping(std::clamp(settings.Drag(), 0.f, 1.f), std::clamp(settings.AngularDrag(), 0.f, 1.f));
    const RigidbodyConstraints k = settings.Constraints();
    auto free = [&](RigidbodyConstraints flag) { return HasConstraint(k, flag) ? 0.f : 1.f; };
    rb.setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    const bool gravity = settings.UseGravity() && !e.kinematic;
    rb.setGravity(gravity ? ToBt(settings_.gravity) : btVector3(0, 0, 0));
}

void BulletWorld::AddJoint(CharacterJoint& joint) {
    for (auto& [id, j] : joints_)
        if (j->joint.Get() == &joint) return;
    auto entry = std::make_unique<JointEntry>();
    entry->joint = &joint;
    entry->id = nextJointId_++;
    joints_.emplace(entry->id, std::move(entry));
    structureDirty_ = true;
}

void BulletWorld::RemoveJoint(CharacterJoint& joint) {
    for (auto it = joints_.begin(); it != joints_.end(); ++it) {
        if (it->second->joint.Get() != &joint) continue;
        if (it->second->constraint) {
            RemoveConstraint(*it->second);
            --connectedJoints_;
        }
        joints_.erase(it);
        return;
    }
}

bool BulletWorld::IsJointConnected(const CharacterJoint& joint) const {
    for (const auto& [id, j] : joints_)
        if (j->joint.Get() == &joint) return j->constraint != nullptr;
    return false;
}

void BulletWorld::DropJointsOf(const BodyEntry& body) {
    for (auto& [id, j] : joints_) {
        if (j->a != &body && j->b != &body) continue;
        if (j->constraint) {
            RemoveConstraint(*j);
            --connectedJoints_;
        }
        j->constraint.reset();
        placeJoints_ = true;
        j->a = j->b = nullptr;
        structureDirty_ = true;
    }
}

// ------------------------------------------------------------------- frame

void BulletWorld::StepOnce(float dt) {
    for (BodyEntry* b : hierarchyOrder_) {
        btRigidBody& rb = *b->rb;
        if (b->hasMovePosition || b->hasMoveRotation) {
            // The moves place the object (a rotation alone turns it about its
            // own origin, not about the centre of mass).
            btTransform object = b->ObjectPose();
            if (b->hasMovePosition) object.setOrigin(ToBt(b->movePosition));
            if (b->hasMoveRotation) object.setRotation(ToBt(b->moveRotation));
            const btTransform t = b->BulletPose(object);
            rb.setWorldTransform(t);
            // A kinematic body keeps its previous interpolation pose, from
            // which Bullet derives the velocity of the sweep.
            if (!b->kinematic) rb.setInterpolationWorldTransform(t);
            rb.activate(true);
            if (b->kinematic) KinematicMoved(*b);
            b->hasMovePosition = b->hasMoveRotation = false;
            b->movedByPhysics = true;
        }
        if (!b->kinematic) b->contactVelocity = ToVec3(rb.getLinearVelocity());
    }
    PlaceAttachedTriggers(true);
    if (kinematicMoved_) WakeJointedToMoved();
    dynamics_->stepSimulation(dt, 0, dt);
    ++steps_;
    for (BodyEntry* b : hierarchyOrder_)
        if (b->kinematic) b->contactVelocity = ToVec3(b->rb->getLinearVelocity());
    contacts_.Scan(*dispatcher_);
    PlaceAttachedTriggers();
}

void BulletWorld::KinematicMoved(BodyEntry& b) {
    if (!b.inBullet) return;  // no joint of an inert body is live
    b.kinematicMoved = true;
    kinematicMoved_ = true;
}

void BulletWorld::WakeJointedToMoved() {
    kinematicMoved_ = false;
    for (auto& [id, j] : joints_) {
        if (!j->inBullet) continue;
        if (j->a->kinematicMoved && !j->b->kinematic) j->b->rb->activate(true);
        if (j->b->kinematicMoved && !j->a->kinematic) j->a->rb->activate(true);
    }
    for (BodyEntry* b : bodyList_) b->kinematicMoved = false;
}

void BulletWorld::WriteBack() {
    // Objects whose world pose the steps changed without a pose write are
    // the written ones; a body below one of them is carried.
    for (BodyEntry* b : hierarchyOrder_) b->written = false;
    auto belowWritten = [](const BodyEntry& b) {
        return std::any_of(b.above.begin(), b.above.end(), [](const BodyEntry* a) { return a->written; });
    };
    bool carried = false;
    bool anyWritten = false;  // by this write-back so far: until then no body is below a written one
    // Parents first: a child's local pose is taken against its parent's new pose.
    for (BodyEntry* b : hierarchyOrder_) {
        RigidBody* body = b->body.Get();
        if (!body || !b->inWorld) continue;
        Object& o = body->GetObject();
        if (b->kinematic && !b->movedByPhysics) {
            // A kinematic body keeps its local pose under a parent that the
            // steps moved, so Bullet's copy follows the object (placed, not
            // swept). Otherwise it would stay behind, and going dynamic later
            // would start it from there.
            if (!anyWritten || !belowWritten(*b)) continue;
            if (b->inBullet) {
                const btTransform t = b->BulletPose(ToBt(o.Position(), o.Rotation()));
                b->rb->setWorldTransform(t);
                b->rb->setInterpolationWorldTransform(t);
                KinematicMoved(*b);
            } else {
                b->poseStale = true;  // an inert body's is taken from the object when read
            }
            carried = true;
        } else {
            // A body that slept through the step under a chain nobody moved
            // would be written the very pose it holds: it is left alone.
            const bool still = !b->kinematic && !b->movedByPhysics &&
                               b->rb->getActivationState() == ISLAND_SLEEPING &&
                               b->writtenAt == o.ChainPoseStamp() && !(anyWritten && belowWritten(*b));
            if (still) continue;
            b->movedByPhysics = false;
            const btTransform t = b->ObjectPose();
            o.SetPoseFromPhysics(ToVec3(t.getOrigin()), ToQuat(t.getRotation()));
            b->writtenAt = o.ChainPoseStamp();
        }
        b->written = true;
        anyWritten = true;
    }
    if (carried) PlaceAttachedTriggers();
}

namespace {
bool SameBits(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof(btTransform)) == 0;
}
}  // namespace

bool BulletWorld::PlacementChanged(ColliderEntry& e) {
    // Same inputs, same product: the object already stands where it would
    // be placed (it was put there, or found there, by the last placement).
    const BodyEntry& owner = *e.owner;
    owner.RefreshPose();
    ColliderEntry::PlacedFrom& from = e.placedFrom;
    if (from.known && SameBits(from.body, owner.rb->getWorldTransform()) &&
        SameBits(from.massFrameInverse, owner.massFrameInverse) && SameBits(from.local, e.local))
        return false;
    from.body = owner.rb->getWorldTransform();
    from.massFrameInverse = owner.massFrameInverse;
    from.local = e.local;
    const btTransform t = owner.ObjectPose() * e.local;
    // A placement that is not equal to itself (NaN) is never "already there".
    from.known = t == t;
    if (t == e.object->getWorldTransform()) return false;
    e.object->setWorldTransform(t);
    return true;
}

// Before a step, a trigger that was newly placed or not yet tested where it stands is awake for
// that step; one already tested there sleeps through it. The call after the step wakes the
// sleeper, so sleep spans just the step, while testedHere lasts. For example, a trigger carried
// from x = 0 to x = 1 by step 1 is tested at 1 in step 2 and, if nothing else changes, sleeps
// through step 3.
void BulletWorld::PlaceAttachedTriggers(bool beforeStep) {
    // The request is spent only before a step, so one raised by a sync lasts until a step acts on
    // it.
    if (beforeStep && wakeTriggers_) WakeAttachedTriggers();
    for (ColliderEntry* e : colliderList_) {
        if (!e->object || !e->owner || !e->owner->inWorld) continue;
        btCollisionObject& obj = *e->object;
        if (PlacementChanged(*e)) {
            obj.forceActivationState(DISABLE_DEACTIVATION);
            e->testedHere = false;
        } else if (beforeStep && e->testedHere) {
            if (obj.getActivationState() != ISLAND_SLEEPING) obj.forceActivationState(ISLAND_SLEEPING);
        } else if (obj.getActivationState() == ISLAND_SLEEPING) {
            obj.forceActivationState(DISABLE_DEACTIVATION);
        }
        // The step about to run tests it here (awake or already tested).
        if (beforeStep) e->testedHere = true;
    }
    if (beforeStep) wakeTriggers_ = false;
}

void BulletWorld::WakeAttachedTriggers() {
    for (ColliderEntry* e : colliderList_) {
        if (!e->object || !e->owner) continue;
        e->testedHere = false;
        if (e->object->getActivationState() == ISLAND_SLEEPING)
            e->object->forceActivationState(DISABLE_DEACTIVATION);
    }
}

// settings_ keeps the value for bodies rebuilt later. Sleeping bodies are woken, since Bullet
// applies no gravity to them and they would not react.
void BulletWorld::SetGravity(const Vec3& gravity) {
    settings_.gravity = gravity;
    dynamics_->setGravity(ToBt(gravity));
    for (auto& [id, b] : bodies_)
        if (const RigidBody* rb = b->body.Get()) {
            b->rb->setGravity(rb->UseGravity() && !b->kinematic ? ToBt(gravity) : btVector3(0, 0, 0));
            b->rb->activate(true);
        }
}

// Bullet asks the overlap filter when a pair is added and then keeps the pair, so a changed matrix
// reaches existing pairs only if bodies and colliders leave the broadphase and return, which the
// next sync does.
void BulletWorld::MatrixChanged() {
    for (auto& [id, b] : bodies_) Invalidate(*b);
    for (auto& [serial, c] : colliders_) c->dirty = true;
    structureDirty_ = true;
}

}  // namespace engine::detail
