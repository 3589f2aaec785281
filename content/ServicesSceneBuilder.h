#pragma once
#include "content/GameAssets.h"
#include "content/GameSceneBuilder.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace content {

// The surviving registration, level counting, analytics and ads objects,
// the win reporter, the ads debug key (debug tools only) and the share and
// rate buttons in their lobby container. Call after BuildIntegration (it
// uses the world's APIData).
void BuildServices(engine::Scene& scene, const GameAssets& assets, const SceneOptions& options);

// The Share and Rate buttons (ShareBtn, RateBtn), stacked from the top of
// panel, with the share component that backs them.
void BuildShareAndRate(engine::Scene& scene, engine::Object& panel, const GameAssets& assets);

// The full-screen ad overlay with AdCloseBtn. Call last: it must be drawn
// over everything else.
void BuildAdOverlay(engine::Scene& scene);

}  // namespace content
