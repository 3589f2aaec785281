/*
 * Keeps a weak reference to the newest marker of each world, set in OnCreated() and read through
 * instance().
 */
#include "game/course/LookAtPosition.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/course/LookAtTransformMover.h"

namespace game {

namespace {
struct LookAtPositionInstance {
    engine::Weak<LookAtPosition> current;
};
}  // namespace

LookAtPosition* LookAtPosition::instance(engine::Scene& world) {
    return world.World().Get<LookAtPositionInstance>().current.Get();
}

void LookAtPosition::OnCreated() {
    GetScene().World().Get<LookAtPositionInstance>().current = this;
    mover = GetObject().GetComponent<LookAtTransformMover>();
}

void LookAtPosition::OnDestroyed() {
    auto& slot = GetScene().World().Get<LookAtPositionInstance>().current;
    // An older marker may be destroyed after a newer one has taken the slot; it must not clear the
    // newer one's reference.
    if (slot.Get() == this) slot.Reset();
}

}  // namespace game
