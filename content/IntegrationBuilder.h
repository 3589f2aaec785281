#pragma once
#include "content/GameAssets.h"
#include "content/GameSceneBuilder.h"

namespace engine {
class Scene;
}

namespace content {

// The surviving remote settings object; a switch's address and test mode
// win over the assets' ones.
void BuildIntegration(engine::Scene& scene, const GameAssets& assets, const SceneOptions& options);

}  // namespace content
