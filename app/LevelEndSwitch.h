#pragma once
// The developer switch that stands in for the end of the fight: it raises
// the events the battle raises when it ends, and nothing more. A win raises
// EnemyFeature.AllEnemiesIsDead, then AllEnemiesIsDestroyed unless the enemy
// side is already complete (and marks it complete, as the last removal
// does); a loss raises CharactersFeature.AllCharactersIsDead. The reward is
// paid and the panel opens; only the panel's control ends the level.
namespace engine {
class Scene;
}

namespace app {

void RaiseLevelEnd(engine::Scene& scene, bool win);

}  // namespace app
