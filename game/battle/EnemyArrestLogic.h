#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class EnemyFeature;
class LevelsFeature;

// The arrest wagons' keeper. The wagons (LevelRefs.arrestVagons) wait at the
// side of the battle place; no rule seats anyone in them, so this only
// finds its features. The arrest itself is shown by the defeat's listeners.
class EnemyArrestLogic : public engine::Component {
public:
    engine::Weak<EnemyFeature> _enemyFeature;
    engine::Weak<LevelsFeature> _levelsFeature;

    void OnCreated() override;
};

}  // namespace game
