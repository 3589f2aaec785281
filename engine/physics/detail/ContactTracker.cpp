/*
 * Boils the dispatcher's contact points down to one probe per collider pair, compares the probes
 * with the pairs touching after the previous scan, and turns new touches into component callbacks.
 * Scan() fills pending_ and Deliver() drains it, so starts from several scans can pile up in
 * between. touching_ must stay sorted by key, since Scan() and IsTouching() both search it by
 * bisection. Entry pointers serve only while scanning; a buffered start holds weak handles and
 * copied values instead.
 */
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
    // An index outside parts is accepted only when the body has a single part, as there is then no
    // doubt which collider was hit. With two or more parts, index -1 gives null and Scan() drops
    // the point.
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

namespace {
std::size_t SlotOf(const ContactTracker::PairKey& key, std::size_t mask) {
    std::uint64_t h = key.first * 0x9E3779B97F4A7C15ull ^ (key.second + 0x632BE59BD9B4E019ull);
    h ^= h >> 29;
    return static_cast<std::size_t>(h) & mask;
}

bool ByKey(const std::pair<ContactTracker::PairKey, bool>& x, const ContactTracker::PairKey& key) {
    return x.first < key;
}
}  // namespace

// Linear probing: from the key's home slot it steps forward, wrapping at the end, until it meets
// the key or a free slot, where it adds a probe. It needs a free slot to end, which Scan()
// provides by its sizing. The reference holds only until the next call, which may grow probes_.
ContactTracker::Probe& ContactTracker::ProbeOf(const PairKey& key) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
        if (slots_[i] < 0) {
            slots_[i] = static_cast<int>(probes_.size());
            probes_.push_back(Probe{});
            probes_.back().key = key;
            return probes_.back();
        }
        Probe& probe = probes_[static_cast<std::size_t>(slots_[i])];
        if (probe.key == key) return probe;
    }
}

void ContactTracker::Scan(btDispatcher& dispatcher) {
    const int manifolds = dispatcher.getNumManifolds();
    std::size_t points = 0;
    for (int m = 0; m < manifolds; ++m)
        points += static_cast<std::size_t>(dispatcher.getManifoldByIndexInternal(m)->getNumContacts());
    // A power of two at least twice the point count leaves half the slots free even if every point
    // is a different pair: 20 points give 16, 32, then 64 slots.
    std::size_t size = 16;
    while (size < points * 2) size *= 2;
    slots_.assign(size, -1);
    probes_.clear();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        const int count = manifold->getNumContacts();
        for (int p = 0; p < count; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            ColliderEntry* c0 = Resolve(manifold->getBody0(), pt.m_index0);
            ColliderEntry* c1 = Resolve(manifold->getBody1(), pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = c1->serial < c0->serial;
            const ColliderEntry& a = swap ? *c1 : *c0;
            const ColliderEntry& b = swap ? *c0 : *c1;
            Probe& probe = ProbeOf({a.serial, b.serial});
            const float distance = pt.getDistance();
            if (distance < probe.deepest) {
                probe.deepest = distance;
                probe.a = &a;
                probe.b = &b;
                probe.trigger = a.trigger || b.trigger;
                probe.point = (ToVec3(pt.getPositionWorldOnA()) + ToVec3(pt.getPositionWorldOnB())) * 0.5f;
                // Bullet's normal points from body1 toward body0.
                const Vec3 n = ToVec3(pt.m_normalWorldOnB);
                // When a came from body1, the normal is turned round so that it still points from
                // b toward a.
                probe.normalOnB = swap ? -n : n;
            }
        }
    }
    std::sort(probes_.begin(), probes_.end(), [](const Probe& x, const Probe& y) { return x.key < y.key; });
    now_.clear();
    auto was = touching_.begin();
    for (const Probe& probe : probes_) {
        was = std::lower_bound(was, touching_.end(), probe.key, ByKey);
        // A pair already touching with the same trigger state carries on at whatever distance
        // Bullet still reports, without a new start. At 0.01 such a pair stays, while a new one,
        // or one whose trigger state changed, waits until it is within 0.005.
        if (was != touching_.end() && was->first == probe.key && was->second == probe.trigger) {
            now_.emplace_back(probe.key, probe.trigger);
        } else if (probe.deepest <= kTouchDistance) {
            now_.emplace_back(probe.key, probe.trigger);
            Start s;
            s.key = probe.key;
            s.trigger = probe.trigger;
            s.a = MakeSide(*probe.a);
            s.b = MakeSide(*probe.b);
            s.point = probe.point;
            s.normalOnB = probe.normalOnB;
            pending_.push_back(std::move(s));
        }
    }
    touching_.swap(now_);
}

void ContactTracker::EndPairsOf(std::uint64_t serial) {
    // Erasing keeps the remaining pairs in order. If the colliders are still close at the next
    // scan, the pair counts as new and starts again.
    std::erase_if(touching_,
                  [&](const auto& t) { return t.first.first == serial || t.first.second == serial; });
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
    const PairKey key{a, b};
    const auto it = std::lower_bound(touching_.begin(), touching_.end(), key, ByKey);
    return it != touching_.end() && it->first == key;
}

void ContactTracker::Deliver() {
    std::vector<Start> starts;
    // Emptying pending_ before the first callback lets callbacks reach Clear() or EndPairsOf()
    // without disturbing the list being walked.
    starts.swap(pending_);
    // A pair can start, end and start again between deliveries; the stable sort keeps those starts
    // in scan order.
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
    // Checked for each side, because callbacks for the first side may disable or destroy either
    // collider before the second is served.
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
        // The other's velocity as seen from self, so the two sides get opposite values: when a
        // body falls at (0,-5,0) onto a static collider, its side receives (0,5,0) and the static
        // side (0,-5,0).
        collision.relativeVelocity = other.velocity - self.velocity;
    }
    for (auto& w : receivers) {
        // An earlier receiver's callback may have removed, disabled or marked this one, so each is
        // looked up again just before its call.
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
