/*
 * On the frame the key goes down, requests an interstitial without a callback; with no input
 * system or no ads controller it does nothing.
 */
#include "game/integration/AdDebugKey.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/integration/GoogleAdMobController.h"

namespace game {

void AdDebugKey::OnUpdate() {
    auto* input = GetScene().GetSystem<engine::Input>();
    if (!input || !input->GetKeyDown("i")) return;
    if (GoogleAdMobController* ads = GoogleAdMobController::AdmobManager(GetScene()))
        ads->ShowInterstitialAd();
}

}  // namespace game
