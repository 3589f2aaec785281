#pragma once
#include "content/GameAssets.h"
#include "content/GameSceneBuilder.h"

namespace engine {
class Object;
class Scene;
}  // namespace engine

namespace content {

// The surviving registration, level counting, analytics and ads objects,
// the win reporter and the ads debug key (debug tools only). Call after BuildIntegration (it
// uses the world's APIData).
void BuildServices(engine::Scene& scene, const GameAssets& assets, const SceneOptions& options);

// The Share and Rate buttons (ShareBtn, RateBtn) in panel, with the share
// component that backs them: side by side above the bottom edge of a panel
// with a RectLayout, stacked at the top left in a bare container.
void BuildShareAndRate(engine::Scene& scene, engine::Object& panel, const GameAssets& assets);

// Their place until the lobby's settings panel holds them: a bare container
// under the haptics switch, shown only in the lobby.
engine::Object& BuildShareStandIn(engine::Scene& scene);

// The full-screen ad overlay with AdCloseBtn. Call last: it must be drawn
// over everything else.
void BuildAdOverlay(engine::Scene& scene);

}  // namespace content
