#pragma once
// The presentation side of the game scene: the rendering camera with the
// rig's brain, the four virtual cameras and their default poses, the board
// and squad centres, the camera logic, the sun with its turn, and the play
// button with its feature.
#include "content/GameAssets.h"

namespace engine {
class Scene;
}

namespace content {

// Builds it all as one building call of its own (nested when the scene
// builder has a build open, so its objects are created and enabled with the
// rest of the scene). Only the merge-board camera is on at the start, with
// the play button shown.
void BuildPresentationRig(engine::Scene& scene, const GameAssets& assets);

}  // namespace content
