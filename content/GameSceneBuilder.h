#pragma once
#include "content/GameAssets.h"

namespace engine {
class Scene;
}

namespace content {

// Builds the game scene (build index 0) from the loaded assets.
void BuildGameScene(engine::Scene& scene, const GameAssets& assets);

}  // namespace content
