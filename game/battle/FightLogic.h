#pragma once
// Turns a fight start into the Fight state and starts both sides, in this
// order and whatever the current state: OnStateChanged(Fight), then
// EnemyFeature.OnEnemyAttack, then CharactersFeature.OnFightBeginned. A
// repeated start (one per unit entering the trigger) does all three again.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"

namespace game {

class FightFeature;
class EnemyFeature;
class LevelsFeature;
class CharactersFeature;

class FightLogic : public engine::Component {
public:
    engine::Weak<FightFeature> _fightFeature;
    engine::Weak<EnemyFeature> _enemyFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<CharactersFeature> _charactersFeature;

    void FightBeggined();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Subscription onFight_;
};

}  // namespace game
