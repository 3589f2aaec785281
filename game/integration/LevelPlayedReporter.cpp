#include "game/integration/LevelPlayedReporter.h"

#include "engine/core/Scene.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/integration/LevelStats.h"

namespace game {

void LevelPlayedReporter::OnCreated() {
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
}

void LevelPlayedReporter::OnEnabled() {
    if (LevelsFeature* levels = _levelsFeature.Get())
        subscriptions_.push_back(levels->OnLevelComplete.Subscribe([this] { LevelWon(); }));
}

void LevelPlayedReporter::OnDisabled() {
    subscriptions_.clear();
}

void LevelPlayedReporter::LevelWon() {
    LevelStats* stats = LevelStats::instance(GetScene());
    if (!stats) return;
    // The win has been saved: the stored index is already the next level's,
    // which is the number the won level was shown with ("Level n", 1-based).
    stats->UpdateLevelPlayed(stats->difficulty, keys::LevelNumber.Read(GetScene().Store()));
}

}  // namespace game
