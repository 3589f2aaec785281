#pragma once
// Which collider pairs are touching, and the touches that began since the
// last delivery.
//
// After every fixed step Scan() reads Bullet's contact manifolds. A pair
// starts touching when a contact point is within kTouchDistance (negative
// means overlapping) and keeps touching while its manifold holds any point (Bullet
// drops points a little beyond that, which keeps a resting pair from
// flickering). A pair that is not touching after a scan has ended. Pairs are
// keyed by the two collider serials, lower first.
//
// Deliver() hands the buffered starts to components in key order, after the
// steps of a physics phase. A pair whose collider left the world before
// delivery (disabled, marked for destruction, or switched between trigger and
// solid) is skipped: its contacts have ended. Receivers marked for
// destruction get nothing, like every other callback.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace engine {
class Collider;
class RigidBody;
}  // namespace engine

namespace engine::detail {

struct ColliderEntry;

class ContactTracker {
public:
    static constexpr float kTouchDistance = 0.005f;

    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    void Scan(btDispatcher& dispatcher);
    // Ends every pair that involves the collider with this serial (no event).
    void EndPairsOf(std::uint64_t serial);
    void Clear();
    // Delivers the buffered starts and empties the buffer. Safe against any
    // change the callbacks make, including to this tracker.
    void Deliver();
    bool IsTouching(std::uint64_t a, std::uint64_t b) const;
    std::size_t PendingCount() const { return pending_.size(); }

private:
    struct Side {
        Weak<Collider> collider;
        Weak<RigidBody> body;
        std::uint64_t serial = 0;
        Vec3 velocity{0.f};
    };
    struct Start {
        PairKey key;
        bool trigger = false;
        Side a, b;  // a has the lower serial
        Vec3 point{0.f};
        Vec3 normalOnB{0.f};  // unit, pointing from b toward a
    };
    // A pair met in this scan, with its deepest point so far (the first of
    // equally deep ones).
    struct Probe {
        PairKey key;
        const ColliderEntry* a = nullptr;  // set with the deepest point
        const ColliderEntry* b = nullptr;
        bool trigger = false;
        float deepest = 1e30f;
        Vec3 point{0.f};
        Vec3 normalOnB{0.f};
    };
    using Touching = std::vector<std::pair<PairKey, bool>>;  // by key; value: trigger pair

    static Side MakeSide(const ColliderEntry& entry);
    // This scan's probe of a pair, made on first sight (slots_ indexes probes_ by key).
    Probe& ProbeOf(const PairKey& key);
    void DeliverSide(const Start& start, const Side& self, const Side& other, const Vec3& normal);

    Touching touching_;
    std::vector<Start> pending_;
    // Kept between scans for their storage only.
    std::vector<Probe> probes_;
    std::vector<int> slots_;  // open addressing, -1 free
    Touching now_;
};

}  // namespace engine::detail
