#pragma once
// Tells LevelStats about each confirmed win: on LevelsFeature.OnLevelComplete
// (the win panel's control, after the progress was saved) it calls
// UpdateLevelPlayed with LevelStats' difficulty and the level number the
// player was shown for the level just won. Lives in the scene (rebuilt with
// every load); the stats it feeds survive.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"

namespace game {

class LevelsFeature;

class LevelPlayedReporter : public engine::Component {
public:
    engine::Weak<LevelsFeature> _levelsFeature;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void LevelWon();
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
