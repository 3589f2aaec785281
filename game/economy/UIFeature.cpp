/*
 * Turns the battle's two end events into one visible result panel. Both open methods go through
 * ClaimPanel first, then hide both panels, show their own, fill in the reward and ask for an ad.
 * The other features are looked up once at creation and subscribed to on enabling; the
 * level-loaded event and the Lobby state both lead to CloseAllPanels.
 */
#include "game/economy/UIFeature.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIText.h"
#include "game/battle/EnemyFeature.h"
#include "game/economy/MoneysRevard.h"
#include "game/flow/LevelsFeature.h"
#include "game/integration/GoogleAdMobController.h"
#include "game/squad/CharactersFeature.h"

namespace game {

namespace {
void Show(engine::Weak<engine::Object>& panel, bool visible) {
    if (engine::Object* o = panel.Get()) o->SetActive(visible);
}
}  // namespace

void UIFeature::OnCreated() {
    engine::Scene& scene = GetScene();
    _enemyFeature = scene.FindObjectOfType<EnemyFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
    _moneysRevard = scene.FindObjectOfType<MoneysRevard>();
}

void UIFeature::OnEnabled() {
    EnemyFeature* enemies = _enemyFeature.Get();
    LevelsFeature* levels = _levelsFeature.Get();
    CharactersFeature* characters = _charactersFeature.Get();
    if (enemies)
        subscriptions_.push_back(enemies->AllEnemiesIsDestroyed.Subscribe([this] { OpenWinPanel(); }));
    if (levels)
        subscriptions_.push_back(
            levels->OnStateChanged.Subscribe([this](EnumLevelState state) { StateChanged(state); }));
    if (characters)
        subscriptions_.push_back(characters->AllCharactersIsDead.Subscribe([this] { OpenLosePanel(); }));
    if (levels)
        subscriptions_.push_back(levels->OnLevelLoadedAndInit.Subscribe([this] { CloseAllPanels(); }));
}

void UIFeature::OnDisabled() {
    // Emptying the list here lets the next OnEnabled fill it afresh, without a second set of
    // handlers.
    subscriptions_.clear();
}

bool UIFeature::ClaimPanel(bool lose) {
    MoneysRevard* revard = _moneysRevard.Get();
    // With no MoneysRevard in the scene there is no guard to ask, so each end event opens its
    // panel and the reward text reads 0.
    if (!revard) return true;
    // The claim is tested first because it also records how the level ended: once a win is
    // claimed, a lose claim is refused whether or not a panel has been shown.
    if (!revard->ClaimLevelEnd(lose ? EnumLevelEnd::Lose : EnumLevelEnd::Win) || revard->panelShown)
        return false;
    revard->panelShown = true;
    return true;
}

void UIFeature::OpenWinPanel() {
    if (!ClaimPanel(false)) return;
    engine::log::Info("Show");
    CloseAllPanels();
    Show(winPanel, true);
    MoneysRevard* revard = _moneysRevard.Get();
    if (engine::UIText* text = rewardCountText.Get())
        text->text = std::to_string(revard ? revard->GetCurrentReward(false) : 0);
    ShowInterstitial();
}

void UIFeature::OpenLosePanel() {
    if (!ClaimPanel(true)) return;
    CloseAllPanels();
    Show(losePanel, true);
    MoneysRevard* revard = _moneysRevard.Get();
    if (engine::UIText* text = rewardCountTextInFailed.Get())
        text->text = std::to_string(revard ? revard->GetCurrentReward(true) : 0);
    ShowInterstitial();
}

void UIFeature::CloseAllPanels() {
    Show(winPanel, false);
    Show(losePanel, false);
}

void UIFeature::StateChanged(EnumLevelState state) {
    if (state == EnumLevelState::Lobby) CloseAllPanels();
}

void UIFeature::ShowInterstitial() {
    if (GoogleAdMobController* ads = GoogleAdMobController::AdmobManager(GetScene()))
        ads->ShowInterstitialAd();
}

}  // namespace game
