/*
 * Creates the ServerReqData object and fills its request from the loaded settings and the start
 * options.
 */
#include "content/IntegrationBuilder.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/integration/ServerReqData.h"

namespace content {

void BuildIntegration(engine::Scene& scene, const GameAssets& assets, const SceneOptions& options) {
    engine::Object& object = scene.CreateObject("ServerReqData");
    auto& request = object.AddComponent<game::ServerReqData>();
    request.apiData = game::APIData::Shared(scene, assets.integration.apiData);
    // Only an unset option falls back to the asset's address; a set but empty one still wins.
    request.url = options.settingsUrl ? *options.settingsUrl : assets.integration.url;
    // Either source can turn test mode on; neither can turn it off for the other.
    request.TestMode = options.settingsTestMode || assets.integration.testMode;
}

}  // namespace content
