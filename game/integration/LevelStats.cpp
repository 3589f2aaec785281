/*
 * Counts played levels and sessions into the scene's key-value store through one object per world.
 * OnCreated claims a weak per-world slot that instance() reads, and OnFirstFrame loads the stored
 * level total. UpdateLevelPlayed then raises the counts and passes them to Integration when there
 * is one.
 */
#include "game/integration/LevelStats.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "game/flow/ProgressKeys.h"
#include "game/integration/Integration.h"

namespace game {

namespace {
struct LevelStatsInstance {
    engine::Weak<LevelStats> current;
};
}  // namespace

LevelStats* LevelStats::instance(engine::Scene& world) {
    return world.World().Get<LevelStatsInstance>().current.Get();
}

void LevelStats::OnCreated() {
    auto& slot = GetScene().World().Get<LevelStatsInstance>().current;
    // A second copy destroys its own object here; its OnDestroyed then leaves the slot alone,
    // because the slot holds the first one.
    if (slot.Get() && slot.Get() != this) {
        GetScene().Destroy(GetObject());
        return;
    }
    GetScene().SurviveSceneLoads(GetObject());
    slot = this;
}

void LevelStats::OnDestroyed() {
    auto& slot = GetScene().World().Get<LevelStatsInstance>().current;
    if (slot.Get() == this) slot.Reset();
}

void LevelStats::OnFirstFrame() {
    // Has to run before UpdateLevelPlayed, which increments this cached total and writes it back
    // over the stored one.
    levelsPlayed = keys::LevelsPlayed.Read(GetScene().Store());
}

void LevelStats::UpdateLevelPlayed(const std::string& diff, int level) {
    engine::KeyValueStore& store = GetScene().Store();
    Integration* integration = Integration::instance(GetScene());
    // Level 7 with "Hard" gives the key "7Hard"; a stored 1 marks that pair as counted.
    const std::string k = std::to_string(level) + diff;
    if (store.GetInt(k, 0) == 0 && Level_Based_Game) {
        store.SetInt(k, 1);
        ++levelsPlayed;
        keys::LevelsPlayed.Write(store, levelsPlayed);
        engine::log::Info("Levels played   " + std::to_string(levelsPlayed));
        if (integration) integration->OnLevelReached(levelsPlayed);
    } else {
        engine::log::Info("level completed previously");
    }
    if (Session_Based_Game) {
        const int n = keys::SessionsPlayed.Read(store) + 1;
        keys::SessionsPlayed.Write(store, n);
        engine::log::Info(std::to_string(n));
        if (integration) integration->OnSessionReached(n);
    }
}

}  // namespace game
