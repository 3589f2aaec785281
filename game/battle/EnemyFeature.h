#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/battle/EnemyRefs.h"

namespace game {

// The level's enemies and every enemy event. `enemies` is the current
// level's own list object (set on every level load), not a copy.
class EnemyFeature : public engine::Component {
public:
    EnemyListRef enemies = std::make_shared<EnemyList>();
    bool complete = false;

    engine::Event<> OnEnemyAttack;
    engine::Event<EnemyRefs*, float> OnHit;
    engine::Event<engine::Object*> OnDeath;
    engine::Event<> AllEnemiesIsDestroyed;
    engine::Event<> AllEnemiesIsDead;
    engine::Event<EnemyRefs*> OnArrest;

    // Kept for data; no behaviour reads it.
    engine::Weak<engine::Object> spawnTransform;
};

}  // namespace game
