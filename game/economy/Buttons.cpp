/*
 * Sells upgrades against the wallet and keeps the shop's texts, buttons and notifications in step
 * with it. A press goes through a money test, raises the matching event, looks at the wallet again
 * and only then pays, after which AfterPurchase recalculates, saves and redraws. The redraw
 * methods read the wallet without changing it, so they have to follow RecalculatePrices to show
 * current prices. OnCreated fills the weak handles that OnEnabled and the presses use, and
 * OnFirstFrame loads the saved wallet before its first redraw.
 */
#include "game/economy/Buttons.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "game/economy/NotificationsLogic.h"
#include "game/economy/Wallet.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/presentation/VibrationsFeature.h"
#include "game/squad/CharactersFeature.h"

namespace game {

namespace {
void SetText(engine::Weak<engine::UIText>& widget, std::string text) {
    if (engine::UIText* t = widget.Get()) t->text = std::move(text);
}
void SetInteractable(engine::Weak<engine::UIButton>& button, bool on) {
    if (engine::UIButton* b = button.Get()) b->interactable = on;
}
std::string LevelText(int level) {
    return "LEVEL " + std::to_string(level);
}
}  // namespace

void Buttons::OnCreated() {
    engine::Scene& scene = GetScene();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _notification = scene.FindObjectOfType<NotificationsLogic>();
    _vibrations = scene.FindObjectOfType<VibrationsFeature>();
}

void Buttons::OnEnabled() {
    LevelsFeature* levels = _levelsFeature.Get();
    if (!levels) return;
    subscriptions_.push_back(levels->OnLoadLevel.Subscribe(
        [this](const engine::TemplateRef& level, int index) { UpdatePrices(level, index); }));
    subscriptions_.push_back(levels->OnLoadLevel.Subscribe(
        [this](const engine::TemplateRef& level, int index) { CheckButtonsInterrectable(level, index); }));
}

void Buttons::OnDisabled() {
    subscriptions_.clear();
}

void Buttons::OnFirstFrame() {
    engine::KeyValueStore& store = GetScene().Store();
    // Runs before the wallet test, so the flag is reset even in a shop without a wallet; values
    // other than 1 stay as they are.
    if (keys::Ads.Read(store) == 1) keys::Ads.Write(store, 0);
    Wallet* w = wallet.Get();
    if (!w) {
        engine::log::Warning("Shop has no wallet; the upgrades cannot be bought");
        return;
    }
    // Loading comes first so that the prices are worked out from the loaded wallet and not from
    // its defaults.
    w->LoadPlayer();
    w->RecalculatePrices();
    UpdatePrices();
    // The buttons are refreshed with the texts, so that the first frame
    // already greys what the player cannot afford.
    CheckButtonsInterrectable();
}

void Buttons::PowerButtonPressed() {
    if (!BuyUpgrade(&Wallet::currentPowerLevel, &Wallet::currentPowerPrice, OnPowerUp)) return;
    if (VibrationsFeature* v = _vibrations.Get()) v->OnVibrate.Raise(engine::HapticKind::MediumImpact);
}

void Buttons::IncomeButtonPressed() {
    if (!BuyUpgrade(&Wallet::currentIncomeLevel, &Wallet::currentIncomePrice, OnIncomeLevelUp)) return;
    if (VibrationsFeature* v = _vibrations.Get()) v->OnVibrate.Raise(engine::HapticKind::MediumImpact);
}

// The member pointers choose which level and price to work on, so power and income share one
// routine. With 120 money and a price of 100 the first test passes and, if the handlers change
// nothing, AddMoney receives -100; with 99 money the first test stops the purchase before the
// event.
bool Buttons::BuyUpgrade(int Wallet::*level, std::int64_t Wallet::*price, engine::Event<>& event) {
    Wallet* w = wallet.Get();
    if (!w || w->moneysCount < w->*price) return false;
    event.Raise();
    // The event's handlers may have touched the wallet: pay from it as it is now.
    w = wallet.Get();
    if (!w || w->moneysCount < w->*price) return false;
    w->AddMoney(-(w->*price));
    // The level rises after the payment and the price is recalculated later still, so the player
    // pays the price that was just tested.
    ++(w->*level);
    AfterPurchase(*w);
    return true;
}

void Buttons::BuyPlusOneButtonPressed() {
    Wallet* w = wallet.Get();
    if (!w || w->moneysCount < w->currentBuyPlusOnePrice) return;
    if (!IsHaveFreeCells()) {
        StartNotice();
        return;
    }
    CharactersFeature* characters = _charactersFeature.Get();
    // The list's length is compared, not the number of live units, so a handler of OnBuyPlusOne
    // must make the list longer for the purchase to be charged.
    const std::size_t before = characters ? characters->characters.size() : 0;
    OnBuyPlusOne.Raise();
    characters = _charactersFeature.Get();
    if (!characters || characters->characters.size() <= before) {
        engine::log::Warning("No \"+1\" unit was placed on the board; nothing spent");
        return;
    }
    w = wallet.Get();
    if (!w || w->moneysCount < w->currentBuyPlusOnePrice) return;
    w->AddMoney(-w->currentBuyPlusOnePrice);
    ++w->currentBuyPlusOneLevel;
    AfterPurchase(*w);
}

void Buttons::AfterPurchase(Wallet& w) {
    w.RecalculatePrices();
    w.SavePlayer();
    UpdatePrices();
    CheckButtonsInterrectable();
}

void Buttons::UpdateMoneyAndPrices(const Wallet& w) {
    SetText(powerPriceTxt, Wallet::PriceText(w.currentPowerPrice));
    SetText(buyPlusOnePriceTxt, Wallet::PriceText(w.currentBuyPlusOnePrice));
    SetText(incomePriceTxt, Wallet::PriceText(w.currentIncomePrice));
    SetText(moneysCount, std::to_string(w.moneysCount));
}

void Buttons::UpdatePrices() {
    const Wallet* w = wallet.Get();
    if (!w) return;
    UpdateMoneyAndPrices(*w);
    SetText(powerLevelTxt, LevelText(w->currentPowerLevel));
    SetText(buyPlusOneLevelTxt, LevelText(w->currentBuyPlusOneLevel));
    SetText(incomeLevelTxt, LevelText(w->currentIncomeLevel));
    if (NotificationsLogic* n = _notification.Get()) n->ChangeNotifications(*w);
}

void Buttons::UpdatePrices(const engine::TemplateRef&, int) {
    const Wallet* w = wallet.Get();
    if (!w) return;
    UpdateMoneyAndPrices(*w);
    if (NotificationsLogic* n = _notification.Get()) n->ChangeNotifications(*w);
}

void Buttons::CheckButtonsInterrectable() {
    const Wallet* w = wallet.Get();
    if (!w) return;
    SetInteractable(incomeBtn, w->moneysCount >= w->currentIncomePrice);
    SetInteractable(powerBtn, w->moneysCount >= w->currentPowerPrice);
    SetInteractable(plusOneBtn, w->moneysCount >= w->currentBuyPlusOnePrice);
}

void Buttons::CheckButtonsInterrectable(const engine::TemplateRef&, int) {
    CheckButtonsInterrectable();
}

bool Buttons::IsHaveFreeCells() const {
    const CharactersFeature* characters = _charactersFeature.Get();
    // Without a roster the board counts as free; the press then reaches the growth check in
    // BuyPlusOneButtonPressed, which refuses to charge while the roster is still missing.
    if (!characters) return true;
    int units = 0;
    // Empty entries take no cell: 10 entries with 2 of them empty give 8 units, and 8 < 9 leaves
    // room.
    for (const auto& unit : characters->characters)
        if (unit) ++units;
    return units < kBoardCells;
}

void Buttons::StartNotice() {
    StartRoutine(ShowNotEmptyCells(++notices_));
}

engine::Routine Buttons::ShowNotEmptyCells(int notice) {
    if (engine::Object* o = notEmptyCellsGO.Get()) {
        // Captured once, before the first shake, as a later reading could pick up a scale in
        // mid-shake.
        if (!restScaleKnown_) {
            noticeRestScale_ = o->LocalScale();
            restScaleKnown_ = true;
        }
        o->SetActive(true);
        if (auto* tweens = GetScene().GetSystem<engine::TweenEngine>()) {
            tweens->KillTweensOf(*o);
            o->SetLocalScale(noticeRestScale_);
            tweens->ShakeScale(*o, kNoticeSeconds, engine::Vec3(0.2f), 5, 90.f);
        }
    }
    // Presses at 0 s and 0.4 s start notices 1 and 2: the first wakes at about 1 s, finds notices_
    // at 2 and leaves; the second hides the object at about 1.4 s.
    co_await engine::WaitSeconds(kNoticeSeconds);
    // A later press keeps the notice up for its own full second.
    if (notice != notices_) co_return;
    // Resolved again because the object may have been destroyed during the wait.
    if (engine::Object* o = notEmptyCellsGO.Get()) o->SetActive(false);
}

}  // namespace game
