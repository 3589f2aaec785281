#pragma once
#include <optional>
#include <string>

#include "content/GameAssets.h"
#include "game/comfort/ComfortSettings.h"

namespace engine {
class Scene;
}

namespace content {

struct SceneOptions {
    bool debugTools = false;  // the board's debug drag tools

    // Remote settings: an address and test mode over the assets' ones.
    std::optional<std::string> settingsUrl;
    bool settingsTestMode = false;

    // Ads switched on or off over the settings' editor value (--ads).
    std::optional<bool> adsEnabled;
    // Comfort and display settings as read at start, and the file a change
    // is written to (empty: none).
    game::ComfortSettings comfort;
    std::string comfortFile;
};

// Builds the game scene (build index 0) from the loaded assets.
void BuildGameScene(engine::Scene& scene, const GameAssets& assets, const SceneOptions& options = {});

}  // namespace content
