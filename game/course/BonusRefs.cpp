/*
 * Handles a collider entering a bonus: a grant if it is a unit, then removal of the pickup.
 */
#include "game/course/BonusRefs.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace game {

void BonusRefs::OnTriggerEnter(engine::Collider& other) {
    if (isUsed) return;
    engine::Object& who = other.GetObject();
    if (who.Tag() == "Cop") {
        // Set before Raise(), so another entry caused by a listener cannot grant twice.
        isUsed = true;
        GatherBonus(GetScene()).Raise(unitsCount, &who);
    }
    GetScene().Destroy(GetObject());
}

}  // namespace game
