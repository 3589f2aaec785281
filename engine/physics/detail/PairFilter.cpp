/*
 * Reduces each of the two proxies to an owning body, a mobility, a layer and a trigger flag, then
 * runs the pair through a chain of tests in which the first decisive one settles the answer. A
 * proxy with no collider or body behind it refuses the pair outright.
 */
#include "engine/physics/detail/PairFilter.h"

#include "engine/physics/detail/Entries.h"

namespace engine::detail {

namespace {

enum class Mobility { Static, Kinematic, Dynamic };

struct Traits {
    const BodyEntry* body = nullptr;  // the body this proxy moves with
    Mobility mobility = Mobility::Static;
    bool trigger = false;
    int layer = 0;
};

bool Describe(const btBroadphaseProxy* proxy, Traits& out) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    const auto* ref = object ? static_cast<const ProxyRef*>(object->getUserPointer()) : nullptr;
    if (!ref) return false;
    if (ref->body) {
        out.body = ref->body;
        out.layer = ref->body->layer;
    } else if (ref->collider) {
        out.body = ref->collider->owner;
        out.trigger = ref->collider->trigger;
        out.layer = ref->collider->layer;
    } else {
        return false;
    }
    // A collider without a body stays Static, while a body's trigger takes its body's mobility.
    if (out.body) out.mobility = out.body->kinematic ? Mobility::Kinematic : Mobility::Dynamic;
    return true;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    Traits a, b;
    if (!Describe(proxy0, a) || !Describe(proxy1, b)) return false;
    if (a.body && a.body == b.body) return false;
    if (!matrix_.Collide(a.layer, b.layer)) return false;
    // Comes before the trigger test, so that two static triggers are refused as well.
    if (a.mobility == Mobility::Static && b.mobility == Mobility::Static) return false;
    if (a.trigger || b.trigger) return true;
    return a.mobility == Mobility::Dynamic || b.mobility == Mobility::Dynamic;
}

}  // namespace engine::detail
