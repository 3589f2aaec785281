// BulletWorld's sync: bringing Bullet up to date with the components and the
// object poses before a step. See BulletWorld.h.
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/BulletWorld.h"
#include "engine/physics/detail/JointFactory.h"
#include "engine/physics/detail/ShapeFactory.h"

namespace engine::detail {

void BulletWorld::Sync(std::uint64_t parenting) {
    CheckColliders(parenting);
    for (BodyEntry* b : bodyList_) {
        const RigidBody* rb = b->body.Get();
        if (rb && rb->GetObject().Layer() != b->layer) b->dirty = true;
        if (b->dirty) Invalidate(*b);
    }
    // A rebuilt body may have changed kind: its triggers are added again so
    // that the pair filter sees the new kind.
    for (ColliderEntry* c : colliderList_)
        if (c->owner && c->owner->dirty && c->trigger) c->dirty = true;
    for (ColliderEntry* c : colliderList_)
        if (c->dirty) RebuildCollider(*c);
    for (ColliderEntry* c : colliderList_)
        if (c->IsPartOfBody() && c->owner->dirty) c->owner->parts.push_back(c);
    for (BodyEntry* b : bodyList_)
        if (b->dirty) RebuildBody(*b);
    OrderBodies(parenting);
    SyncPoses();
    MakeJoints();
    if (placeJoints_) PlaceJoints();
    if (structureDirty_) wakeTriggers_ = true;
    structureDirty_ = false;
}

bool BulletWorld::Owns(const BodyEntry* body) const {
    if (!body) return false;
    const auto it = bodies_.find(body->id);
    return it != bodies_.end() && it->second.get() == body;
}

BodyEntry* BulletWorld::FindOwner(const Collider& collider) const {
    for (const Object* o = &collider.GetObject(); o; o = o->Parent())
        for (RigidBody* rb : o->GetComponents<RigidBody>())
            if (Owns(rb->entry_)) return rb->entry_;
    return nullptr;
}

void BulletWorld::CheckColliders(std::uint64_t parenting) {
    // A collider's body is the nearest one up its chain: it can only change
    // when something changed parents or was added or removed (a RigidBody
    // marked for removal is removed in the same frame, before any sync).
    const bool reparented = parenting != ownersAtParenting_;
    ownersAtParenting_ = parenting;
    for (ColliderEntry* e : colliderList_) {
        const Collider* c = e->collider.Get();
        if (!c) continue;
        const Object& o = c->GetObject();
        const bool moved = o.ChainPoseStamp() != e->stamp;
        if (reparented || structureDirty_ || e->dirty) {
            BodyEntry* owner = FindOwner(*c);
            const bool trigger = c->IsTrigger();
            if (owner != e->owner || trigger != e->trigger) {
                if (e->owner && e->childIndex >= 0) Invalidate(*e->owner);
                if (owner && !trigger) Invalidate(*owner);
                e->owner = owner;
                e->trigger = trigger;
                e->dirty = true;
            }
        }
        if (o.Layer() != e->layer) {
            e->layer = o.Layer();
            e->dirty = true;
        }
        if (moved) {
            const ColliderShape shape = c->WorldShape();
            if (!shape.SameSize(e->shape)) e->dirty = true;
            e->shape = shape;
            e->posePending = true;
        }
        if (e->dirty && e->owner && e->childIndex >= 0) Invalidate(*e->owner);
    }
}

void BulletWorld::Invalidate(BodyEntry& body) {
    if (body.inBullet) dynamics_->removeRigidBody(body.rb.get());
    body.inBullet = false;
    body.inWorld = false;
    placeJoints_ = true;
    body.rb->setCollisionShape(&emptyShape_);
    body.compound.reset();
    for (ColliderEntry* part : body.parts) part->childIndex = -1;
    body.parts.clear();
    body.dirty = true;
    structureDirty_ = true;
}

void BulletWorld::RemoveOwnObject(ColliderEntry& entry) {
    if (!entry.object) return;
    dynamics_->removeCollisionObject(entry.object.get());
    entry.object.reset();
}

void BulletWorld::RebuildCollider(ColliderEntry& e) {
    // Nothing may point at the old shape once it is replaced.
    if (e.owner && e.childIndex >= 0) Invalidate(*e.owner);
    RemoveOwnObject(e);
    const Collider* c = e.collider.Get();
    if (!c) return;
    e.shape = c->WorldShape();
    e.btShape = ShapeFactory::Make(e.shape);
    e.dirty = false;
    e.posePending = true;
    if (e.IsPartOfBody()) return;

    e.object = std::make_unique<btCollisionObject>();
    e.testedHere = false;
    e.placedFrom.known = false;
    btCollisionObject& obj = *e.object;
    obj.setCollisionShape(e.btShape.get());
    obj.setUserPointer(&e.proxy);
    int flags = e.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj.setCollisionFlags(flags);
    if (e.owner) {
        // Follows its body; always checked, since it has no island of its own.
        obj.forceActivationState(DISABLE_DEACTIVATION);
        e.local = ShapeFactory::Relative(e.owner->body->GetObject().Position(),
                                         e.owner->body->GetObject().Rotation(), e.shape);
        obj.setWorldTransform(e.owner->ObjectPose() * e.local);
    } else {
        // Static: checked only against bodies that are awake.
        obj.forceActivationState(ISLAND_SLEEPING);
        obj.setWorldTransform(ToBt(e.shape.position, e.shape.rotation));
    }
    dynamics_->addCollisionObject(&obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void BulletWorld::RebuildBody(BodyEntry& b) {
    RigidBody* body = b.body.Get();
    if (!body) return;
    const Object& o = body->GetObject();
    b.layer = o.Layer();
    if (!b.parts.empty()) {
        b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.parts.size()));
        for (std::size_t i = 0; i < b.parts.size(); ++i) {
            ColliderEntry& part = *b.parts[i];
            // The part's pose in its body's frame, both taken from the objects
            // (a dynamic body's parts move without a pose stamp).
            part.shape = part.collider->WorldShape();
            part.local = ShapeFactory::Relative(o.Position(), o.Rotation(), part.shape);
            part.childIndex = static_cast<int>(i);
            b.compound->addChildShape(part.local, part.btShape.get());
        }
        b.rb->setCollisionShape(b.compound.get());
    }
    Recentre(b);
    ApplyBodySettings(b, *body);
    if (!Inert(b)) AddToBullet(b);
    b.inWorld = true;
    b.dirty = false;
    placeJoints_ = true;
}

void BulletWorld::AddToBullet(BodyEntry& b) {
    if (b.inBullet) return;
    b.RefreshPose();
    dynamics_->addRigidBody(b.rb.get());
    // addRigidBody sets the world's gravity on bodies it thinks are dynamic.
    const RigidBody* body = b.body.Get();
    b.rb->setGravity(body && body->UseGravity() && !b.kinematic ? ToBt(settings_.gravity)
                                                                : btVector3(0, 0, 0));
    b.inBullet = true;
}

void BulletWorld::RemoveConstraint(JointEntry& j) {
    if (j.inBullet) dynamics_->removeConstraint(j.constraint.get());
    j.inBullet = false;
}

void BulletWorld::PlaceJoints() {
    placeJoints_ = false;
    for (auto& [id, j] : joints_) {
        if (!j->constraint) continue;
        const bool built = j->a->inWorld && j->b->inWorld;
        const bool live = built && (!Inert(*j->a) || !Inert(*j->b));
        if (live) {
            // A joint to an inert body holds the other end to its animated pose.
            AddToBullet(*j->a);
            AddToBullet(*j->b);
        }
        const bool in = live && j->a->inBullet && j->b->inBullet;
        if (in == j->inBullet) continue;
        if (in) {
            const CharacterJoint* joint = j->joint.Get();
            dynamics_->addConstraint(j->constraint.get(), !(joint && joint->enableCollision));
            j->inBullet = true;
        } else {
            RemoveConstraint(*j);
        }
    }
}

void BulletWorld::OrderBodies(std::uint64_t parenting) {
    // Membership (joining, leaving, going in or out of Bullet) sets
    // structureDirty_; depths change only with parenting.
    if (!structureDirty_ && parenting == orderedAtParenting_ && !hierarchyOrder_.empty()) return;
    orderedAtParenting_ = parenting;
    hierarchyOrder_.clear();
    std::unordered_multimap<const Object*, BodyEntry*> byObject;
    for (BodyEntry* b : bodyList_) {
        const RigidBody* body = b->body.Get();
        if (!body || !b->inWorld) continue;
        b->depth = 0;
        for (const Object* p = body->GetObject().Parent(); p; p = p->Parent()) ++b->depth;
        hierarchyOrder_.push_back(b);
        byObject.emplace(&body->GetObject(), b);
    }
    std::stable_sort(hierarchyOrder_.begin(), hierarchyOrder_.end(),
                     [](const BodyEntry* x, const BodyEntry* y) { return x->depth < y->depth; });
    for (BodyEntry* b : hierarchyOrder_) {
        b->above.clear();
        for (const Object* p = b->body->GetObject().Parent(); p; p = p->Parent()) {
            const auto [from, to] = byObject.equal_range(p);
            for (auto it = from; it != to; ++it) b->above.push_back(it->second);
        }
    }
}

void BodyEntry::RefreshPose() const {
    if (!poseStale) return;
    poseStale = false;
    const RigidBody* owner = body.Get();
    if (!owner) return;
    const Object& o = owner->GetObject();
    const btTransform t = BulletPose(ToBt(o.Position(), o.Rotation()));
    rb->setWorldTransform(t);
    rb->setInterpolationWorldTransform(t);
}

void BulletWorld::SyncPoses() {
    for (BodyEntry* b : hierarchyOrder_) {
        const Object& o = b->body->GetObject();
        const std::uint64_t stamp = o.ChainPoseStamp();
        if (stamp == b->stamp) continue;
        if (!b->inBullet) {
            // Nothing in Bullet sees an inert body: its pose is taken when
            // read (its placement, its switch to a live body).
            b->stamp = stamp;
            b->poseStale = true;
            continue;
        }
        // A teleport: no sweep, velocity kept. A write that leaves the body
        // where it is (an animated unit standing still) neither moves nor
        // wakes it, so a resting body may sleep.
        const btTransform t = b->BulletPose(ToBt(o.Position(), o.Rotation()));
        b->stamp = stamp;
        if (t == b->rb->getWorldTransform()) continue;
        b->rb->setWorldTransform(t);
        b->rb->setInterpolationWorldTransform(t);
        if (b->kinematic) KinematicMoved(*b);
        // Waking a body that never sleeps, with no time towards sleep, would
        // change nothing (a kinematic body's every move).
        if (b->rb->getActivationState() != DISABLE_DEACTIVATION || b->rb->getDeactivationTime() != 0)
            b->rb->activate(true);
    }
    for (ColliderEntry* e : colliderList_) {
        const Collider* c = e->collider.Get();
        if (!c || !e->posePending) continue;
        if (e->owner) {
            // A collider on its body's own object moves with it and keeps its
            // place in the body (a change of its size or centre rebuilds it).
            const Object& bodyObject = e->owner->body->GetObject();
            if (&c->GetObject() != &bodyObject) {
                e->local = ShapeFactory::Relative(bodyObject.Position(), bodyObject.Rotation(), e->shape);
                // The compound's children are placed once every collider of the body is known.
                if (e->childIndex >= 0 && e->owner->compound) e->owner->reshaped = true;
            }
        } else if (e->object) {
            e->object->setWorldTransform(ToBt(e->shape.position, e->shape.rotation));
            dynamics_->updateSingleAabb(e->object.get());
            wakeTriggers_ = true;  // static: resting triggers near it must see it again
        }
        e->stamp = c->GetObject().ChainPoseStamp();
        e->posePending = false;
    }
    for (BodyEntry* b : bodyList_)
        if (b->reshaped) Reshaped(*b);
    PlaceAttachedTriggers();
}

void BulletWorld::Reshaped(BodyEntry& b) {
    b.reshaped = false;
    const RigidBody* body = b.body.Get();
    if (!body || !b.compound) return;
    Recentre(b);
    if (!b.kinematic) {
        b.rb->setMassProps(body->Mass(), b.unitInertia * body->Mass());
        b.rb->updateInertiaTensor();
    }
    // A body asleep in its old shape would keep resting on what that shape
    // touched (or hang above what the new one no longer reaches).
    b.rb->activate(true);
}

namespace {

// Closer than this (metres, and per element of the rotation) a new centre of
// mass frame counts as the old one. Rebuilding a body recomputes its colliders'
// placements from the objects, which can differ by rounding; keeping the
// frame bit for bit then leaves the body's pose and joints untouched.
constexpr btScalar kSameFrame = btScalar(1e-6);

bool SameFrame(const btTransform& x, const btTransform& y) {
    if ((x.getOrigin() - y.getOrigin()).length2() > kSameFrame * kSameFrame) return false;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::abs(x.getBasis()[r][c] - y.getBasis()[r][c]) > kSameFrame) return false;
    return true;
}

const ColliderEntry& ChildAt(const BodyEntry& b, int child) {
    return *b.parts[static_cast<std::size_t>(child)];
}

}  // namespace

void BulletWorld::Recentre(BodyEntry& b) {
    btTransform frame = btTransform::getIdentity();
    btVector3 unitInertia(btScalar(0.1), btScalar(0.1), btScalar(0.1));  // a 0.5 m ball
    const int n = b.compound ? b.compound->getNumChildShapes() : 0;
    if (n > 0 && static_cast<std::size_t>(n) == b.parts.size()) {
        // Uniform density: each collider's share of the mass is its share of
        // the volume (equal shares if every one is degenerate). Shares sum to
        // one, so the frame does not depend on the body's mass.
        std::vector<btScalar> share(b.parts.size());
        btScalar total = 0;
        for (std::size_t i = 0; i < b.parts.size(); ++i)
            total += share[i] = ShapeFactory::Volume(b.parts[i]->shape);
        for (btScalar& s : share) s = total > 0 ? s / total : btScalar(1) / btScalar(n);
        // The principal frame is worked out from the placements in the object's frame.
        for (int i = 0; i < n; ++i) b.compound->updateChildTransform(i, ChildAt(b, i).local, false);
        b.compound->calculatePrincipalAxisTransform(share.data(), frame, unitInertia);
        if (SameFrame(frame, b.massFrame)) frame = b.massFrame;
        const btTransform toFrame = frame.inverse();
        for (int i = 0; i < n; ++i)
            b.compound->updateChildTransform(i, toFrame * ChildAt(b, i).local, i + 1 == n);
    }
    MoveMassFrame(b, frame);
    b.unitInertia = unitInertia;
    ChooseShape(b);
}

void BulletWorld::ChooseShape(BodyEntry& b) {
    // A body of one collider centred on its mass frame (a ragdoll's bone, a
    // character's capsule) collides as that collider: the compound around
    // it would only add a level to every pair it is in.
    btCollisionShape* shape = b.compound.get();
    if (b.compound && b.compound->getNumChildShapes() == 1 &&
        SameFrame(b.compound->getChildTransform(0), btTransform::getIdentity()))
        shape = b.compound->getChildShape(0);
    if (!shape || b.rb->getCollisionShape() == shape) return;
    b.rb->setCollisionShape(shape);
    if (!b.inBullet) return;
    // Pairs keep the algorithm made for the shape they were found with.
    dynamics_->getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(b.rb->getBroadphaseHandle(),
                                                                               dispatcher_.get());
    dynamics_->updateSingleAabb(b.rb.get());
}

void BulletWorld::MoveMassFrame(BodyEntry& b, const btTransform& frame) {
    if (frame == b.massFrame) return;
    btRigidBody& rb = *b.rb;
    const btTransform object = b.ObjectPose();
    const btTransform objectBefore = rb.getInterpolationWorldTransform() * b.massFrameInverse;
    const btVector3 oldCentre = rb.getWorldTransform().getOrigin();
    b.massFrame = frame;
    b.massFrameInverse = frame.inverse();
    rb.setWorldTransform(b.BulletPose(object));
    rb.setInterpolationWorldTransform(b.BulletPose(objectBefore));
    // Bullet's linear velocity is the centre's: the new centre moves with the
    // body's spin. (Before the first sync Bullet's pose means nothing, and the
    // velocity given is already the centre's.)
    if (b.stamp != kNeverSynced) {
        const btVector3 shift = rb.getWorldTransform().getOrigin() - oldCentre;
        rb.setLinearVelocity(rb.getLinearVelocity() + rb.getAngularVelocity().cross(shift));
    }
    // Joint frames are held in Bullet's frames of the bodies; remade from
    // their rest poses at this sync.
    DropJointsOf(b);
}

void BulletWorld::MakeJoints() {
    if (connectedJoints_ == joints_.size()) return;
    auto bodyOf = [&](RigidBody* rb) -> BodyEntry* {
        return rb && rb->IsEnabled() && Owns(rb->entry_) && rb->entry_->inWorld ? rb->entry_ : nullptr;
    };
    for (auto& [id, j] : joints_) {
        if (j->constraint) continue;
        CharacterJoint* joint = j->joint.Get();
        if (!joint || !joint->IsEnabled()) continue;
        BodyEntry* a = bodyOf(joint->GetObject().GetComponent<RigidBody>());
        BodyEntry* b = bodyOf(joint->connectedBody.Get());
        if (!a || !b || a == b) continue;
        const Object& oa = a->body->GetObject();
        const Object& ob = b->body->GetObject();
        if (!joint->restKnown_) {
            const Quat inv = glm::inverse(oa.Rotation());
            joint->restPosition_ = inv * (ob.Position() - oa.Position());
            joint->restRotation_ = glm::normalize(inv * ob.Rotation());
            joint->restKnown_ = true;
        }
        const btTransform rest = ToBt(joint->restPosition_, joint->restRotation_);
        j->constraint =
            JointFactory::Make(*joint, *a->rb, *b->rb, rest, oa.LossyScale(), a->massFrame, b->massFrame);
        j->a = a;
        j->b = b;
        if (!Inert(*a) || !Inert(*b)) {
            AddToBullet(*a);
            AddToBullet(*b);
            dynamics_->addConstraint(j->constraint.get(), !joint->enableCollision);
            j->inBullet = true;
        }
        ++connectedJoints_;
    }
}

}  // namespace engine::detail
