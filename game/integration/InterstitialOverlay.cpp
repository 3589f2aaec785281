/*
 * Copies the state of the ads layer into the view: visible with the ad's source while an ad is
 * showing, hidden otherwise.
 */
#include "game/integration/InterstitialOverlay.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/services/Services.h"
#include "engine/ui/UIText.h"

namespace game {

void InterstitialOverlay::Close() {
    if (auto* layer = GetScene().GetSystem<engine::Services>()) layer->Ads().Close();
    // Refreshes at once, so the view need not wait for the next frame.
    OnUpdate();
}

void InterstitialOverlay::OnUpdate() {
    auto* layer = GetScene().GetSystem<engine::Services>();
    const engine::SimulatedAd* ad = layer ? layer->Ads().Showing() : nullptr;
    engine::Object* v = view.Get();
    if (!v) return;
    // Calls SetActive only when the state changes, not every frame.
    if (v->ActiveSelf() != (ad != nullptr)) v->SetActive(ad != nullptr);
    if (engine::UIText* text = source.Get(); text && ad)
        text->text = "Ad: " + ad->adSourceName.value_or(std::string("test ad"));
}

}  // namespace game
