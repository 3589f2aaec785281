/*
 * Stands in for the battle's end by finding the side concerned and raising its events directly; a
 * scene without that side gets a warning and no event.
 */
#include "app/LevelEndSwitch.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/EnemyFeature.h"
#include "game/squad/CharactersFeature.h"

namespace app {

void RaiseLevelEnd(engine::Scene& scene, bool win) {
    if (win) {
        auto* enemies = scene.FindObjectOfType<game::EnemyFeature>();
        if (!enemies) {
            engine::log::Warning("--end-after win: no enemy side in the scene");
            return;
        }
        enemies->AllEnemiesIsDead.Raise();
        // Read only after the first event was raised, so a side complete by then skips the second.
        if (!enemies->complete) {
            enemies->AllEnemiesIsDestroyed.Raise();
            enemies->complete = true;
        }
        return;
    }
    auto* characters = scene.FindObjectOfType<game::CharactersFeature>();
    if (!characters) {
        engine::log::Warning("--end-after lose: no squad in the scene");
        return;
    }
    characters->AllCharactersIsDead.Raise();
}

}  // namespace app
