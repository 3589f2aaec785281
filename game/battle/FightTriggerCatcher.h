#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class FightFeature;
class LevelsFeature;

// On the trigger volume of a battle place. Blocked from construction until
// the run starts, so nothing on the board can start a fight.
class FightTriggerCatcher : public engine::Component {
public:
    engine::Weak<FightFeature> _fightFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    bool isTriggerBlocked = true;
};

}  // namespace game
