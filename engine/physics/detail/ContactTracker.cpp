#include "engine/physics/detail/ContactTracker.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/detail/BulletMath.h"
#include "engine/physics/detail/Entries.h"

namespace engine::detail {

namespace {

// The collider a contact point belongs to on one side of a manifold: a
// collider's own object, or the compound child of a body.
ColliderEntry* Resolve(const btCollisionObject* object, int childIndex) {
    const auto* ref = object ? static_cast<const ProxyRef*>(object->getUserPointer()) : nullptr;
    if (!ref) return nullptr;
    if (ref->collider) return ref->collider;
    if (!ref->body) return nullptr;
    const auto& parts = ref->body->parts;
    if (childIndex >= 0 && static_cast<std::size_t>(childIndex) < parts.size())
        return parts[static_cast<std::size_t>(childIndex)];
    return parts.size() == 1 ? parts.front() : nullptr;
}

}  // namespace

ContactTracker::Side ContactTracker::MakeSide(const ColliderEntry& entry) {
    Side side;
    side.collider = entry.collider;
    side.serial = entry.serial;
    if (entry.owner) {
        side.body = entry.owner->body;
        side.velocity = entry.owner->contactVelocity;
    }
    return side;
}

void ContactTracker::Scan(btDispatcher& dispatcher) {
    std::map<PairKey, Probe> seen;
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int points = manifold->getNumContacts();
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            ColliderEntry* c0 = Resolve(manifold->getBody0(), pt.m_index0);
            ColliderEntry* c1 = Resolve(manifold->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = c1->serial < c0->serial;
            const ColliderEntry& a = swap ? *c1 : *c0;
            const ColliderEntry& b = swap ? *c0 : *c1;
            Probe& probe = seen[{a.serial, b.serial}];
            probe.any = true;
            const float distance = pt.getDistance();
            if (distance < probe.deepest) {
                probe.deepest = distance;
                Start& s = probe.start;
                s.key = {a.serial, b.serial};
                s.trigger = a.trigger || b.trigger;
                s.a = MakeSide(a);
                s.b = MakeSide(b);
                s.point = (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB())) * 0.5f;
                // Bullet's normal points from body1 toward body0.
                const Vec3 n = ToVec3(pt.m_normalWorldOnB);
                s.normalOnB = swap ? -n : n;
            }
        }
    }
    std::map<PairKey, bool> now;
    for (auto& [key, probe] : seen) {
        const auto was = touching_.find(key);
        if (was != touching_.end() && was->second == probe.start.trigger) {
            now.emplace(key, probe.start.trigger);
        } else if (probe.deepest <= kTouchDistance) {
            now.emplace(key, probe.start.trigger);
            pending_.push_back(probe.start);
        }
    }
    touching_ = std::move(now);
}

void ContactTracker::EndPairsOf(std::uint64_t serial) {
    for (auto it = touching_.begin(); it != touching_.end();)
        it = (it->first.first == serial || it->first.second == serial) ? touching_.erase(it) : std::next(it);
    pending_.erase(
        std::remove_if(pending_.begin(), pending_.end(),
                       [&](const Start& s) { return s.key.first == serial || s.key.second == serial; }),
        pending_.end());
}

void ContactTracker::Clear() {
    touching_.clear();
    pending_.clear();
}

bool ContactTracker::IsTouching(std::uint64_t a, std::uint64_t b) const {
    if (b < a) std::swap(a, b);
    return touching_.count({a, b}) != 0;
}

void ContactTracker::Deliver() {
    std::vector<Start> starts;
    starts.swap(pending_);
    std::stable_sort(starts.begin(), starts.end(),
                     [](const Start& x, const Start& y) { return x.key < y.key; });
    for (const Start& s : starts) {
        DeliverSide(s, s.a, s.b, s.normalOnB);
        DeliverSide(s, s.b, s.a, -s.normalOnB);
    }
}

void ContactTracker::DeliverSide(const Start& start, const Side& self, const Side& other,
                                 const Vec3& normal) {
    // A collider that left the world since the step has ended its contacts.
    auto inWorld = [](const Side& side) {
        const Collider* c = side.collider.Get();
        return c && c->IsEnabled() && !c->IsMarkedForDestroy() && !c->GetObject().IsMarkedForDestroy();
    };
    if (!inWorld(self) || !inWorld(other)) return;

    // Receivers: the collider's object, then the body's object when the
    // collider sits below its body. Gathered first: callbacks may add or
    // remove components.
    std::vector<Weak<Component>> receivers;
    auto gather = [&](Object& o) {
        for (std::size_t i = 0; i < o.ComponentCount(); ++i) receivers.emplace_back(&o.ComponentAt(i));
    };
    Object& own = self.collider->GetObject();
    gather(own);
    if (RigidBody* body = self.body.Get(); body && &body->GetObject() != &own) gather(body->GetObject());

    Collision collision;
    if (!start.trigger) {
        collision.collider = other.collider;
        collision.object = &other.collider->GetObject();
        collision.rigidbody = other.body;
        collision.thisCollider = self.collider;
        collision.point = start.point;
        collision.normal = normal;
        collision.relativeVelocity = other.velocity - self.velocity;
    }
    for (auto& w : receivers) {
        Component* c = w.Get();
        Collider* otherCollider = other.collider.Get();
        if (!c || !otherCollider || !c->IsEnabled() || c->IsMarkedForDestroy() ||
            c->GetObject().IsMarkedForDestroy())
            continue;
        if (start.trigger)
            c->OnTriggerEnter(*otherCollider);
        else
            c->OnCollisionEnter(collision);
    }
}

}  // namespace engine::detail
