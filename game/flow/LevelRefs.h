#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/battle/EnemyRefs.h"

namespace game {

class BonusRefs;
class TrapRefs;
class EnemyArrestVagonRef;

// Sits on the root of every level template and tells the game where the
// level's pieces are.
class LevelRefs : public engine::Component {
public:
    std::vector<engine::Weak<BonusRefs>> bonuses;
    std::vector<engine::Weak<TrapRefs>> traps;
    EnemyListRef enemies = std::make_shared<EnemyList>();
    engine::Weak<engine::Object> battlePlaceTransform;
    engine::Weak<engine::Object> charactersParent;  // carries the squad's physics body
    std::vector<engine::Weak<EnemyArrestVagonRef>> arrestVagons;
};

}  // namespace game
