/*
 * Adds the advertising part of the state snapshot: a "registration" object and an "ads" object,
 * filled from the service layer, the ad manager and a few game objects. Whatever the scene lacks
 * leaves its keys out rather than failing. The ad now showing is read once and feeds both objects.
 */
#include "app/StateDump.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "game/integration/APIData.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/integration/Integration.h"
#include "game/integration/LevelStats.h"

namespace app {

void DumpAds(engine::Scene& scene, Json& j) {
    auto* layer = scene.GetSystem<engine::Services>();
    auto* ads = game::GoogleAdMobController::AdmobManager(scene);
    // Leaving before the first j[...] keeps both objects out of the snapshot when neither source
    // exists.
    if (!layer && !ads) return;
    Json& reg = j["registration"];
    const engine::SimulatedAd* onScreen = layer ? layer->Ads().Showing() : nullptr;
    reg["adOnScreen"] = onScreen != nullptr;
    if (layer) {
        Json& started = reg["started"];
        for (engine::AttributionService* s :
             {&layer->Kochava(), &layer->Singular(), &layer->Tenjin(), &layer->Adjust()})
            started[s->Name()] = s->Started();
        reg["events"] = layer->Journal().Lines().size();
    }
    if (auto* integration = game::Integration::instance(scene))
        reg["tenjinInstance"] = integration->tenjinInstance;
    if (auto* stats = game::LevelStats::instance(scene)) reg["levelsPlayed"] = stats->levelsPlayed;
    Json& a = j["ads"];
    if (ads) {
        // A missing apiData reads as false here, the same as ads switched off.
        a["enabled"] = ads->apiData && ads->apiData->isAdEnabled;
        a["canShowInterstitialad"] = ads->canShowInterstitialad;
        a["canShowRewardad"] = ads->canShowRewardad;
        a["appOpenLoaded"] = ads->appOpenAd != nullptr;
    }
    if (layer) {
        a["fill"] = engine::ToString(layer->Ads().Config().fill);
        a["onScreen"] = onScreen ? engine::ToString(onScreen->format) : "";
        // Whether the clipboard holds the share text; never the clipboard
        // itself (in a window it is the player's).
        const auto apiData = game::APIData::Shared(scene);
        const std::string shared = apiData ? apiData->shareURL : std::string();
        // An empty share text gives false before the clipboard is read, so an empty clipboard
        // never counts as a match.
        a["clipboardHoldsShare"] = !shared.empty() && layer->Shell().ClipboardText() == shared;
    }
}

}  // namespace app
