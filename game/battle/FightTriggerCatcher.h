#pragma once
// On the trigger volume of a battle place. Blocked from construction until
// the run starts, so nothing on the board can start a fight; armed by a
// change to Running and blocked again by OnLevelComplete ("BlockTrigger").
// It never blocks itself: every squad unit that enters while it is armed
// raises FightFeature.OnFightBeginned again, also after the fight began.
// Colliders whose object carries no CharacterRefs are ignored.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace game {

class FightFeature;
class LevelsFeature;

class FightTriggerCatcher : public engine::Component {
public:
    engine::Weak<FightFeature> _fightFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    bool isTriggerBlocked = true;

    void BlockTrigger();
    void UnBlockTrigger(EnumLevelState state);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Subscription onComplete_;
    engine::Subscription onState_;
};

}  // namespace game
