#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Object;
}

namespace game {

// The battle's meeting point: the battle-place trigger raises the fight start
// here, FightLogic turns it into the Fight state and starts both sides.
class FightFeature : public engine::Component {
public:
    // Raised once for every squad unit that enters an armed battle trigger.
    engine::Event<> OnFightBeginned;

    // For the fight's look only (nothing in the rules listens): an attack
    // routine began its wait (attacker, seconds until the blow), and an
    // attack was resolved (attacker, the target it had then or null, hit).
    engine::Event<engine::Object*, float> OnAttackWindUp;
    engine::Event<engine::Object*, engine::Object*, bool> OnAttackResolved;
};

}  // namespace game
