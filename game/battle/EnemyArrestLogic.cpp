/*
 * Looks up the enemy and levels features once at creation and keeps both as weak handles.
 */
#include "game/battle/EnemyArrestLogic.h"

#include "engine/core/Scene.h"
#include "game/battle/EnemyFeature.h"
#include "game/flow/LevelsFeature.h"

namespace game {

void EnemyArrestLogic::OnCreated() {
    _enemyFeature = GetScene().FindObjectOfType<EnemyFeature>();
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
}

}  // namespace game
