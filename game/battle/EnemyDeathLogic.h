#pragma once
// Turns the squad's hits into enemy defeats (EnemyFeature.OnHit).
//
// A hit subtracts its damage; at or below 0 health the enemy is defeated:
// flagged (isArrested), made kinematic, and the defeat routine runs its
// first part at once: AllEnemiesIsDead when no undefeated enemy is left
// (tested at the defeat, the defeated one already flagged), OnArrest, and the
// removal from the enemy list (the level's list is the same object). Two
// seconds later the enemy's object is destroyed, and the first routine that
// then finds the list empty raises AllEnemiesIsDestroyed once (guarded by
// EnemyFeature.complete, which only a win clears).
//
// Edge policy: an enemy is defeated once. A hit on a missing enemy or on one
// already flagged (a second shot of the same frame, or one under way when it
// fell) is ignored, so no second OnArrest, AllEnemiesIsDead or reward.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace game {

class EnemyFeature;
class EnemyRefs;
class LevelsFeature;

class EnemyDeathLogic : public engine::Component {
public:
    static constexpr float kDestroyDelay = 2.f;

    engine::Weak<EnemyFeature> _enemyFeature;
    engine::Weak<LevelsFeature> _levelsFeature;

    void HitReaction(EnemyRefs* enemy, float damage);
    void Death(EnemyRefs& enemy);
    bool IsLastEnemy() const;
    bool IsAllArested() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Routine DestroyWithDelay(float delay, engine::Weak<EnemyRefs> enemy, bool isLastEnemy);

    engine::Subscription onHit_;
};

}  // namespace game
