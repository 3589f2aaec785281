// The shop's, the rewards' and the panels' section of the state dump:
//   wallet            money, the three levels and prices (a price past the
//                     32-bit range is still shown as its number)
//   shop              per button (PowerButton, PlusOneButton, IncomeButton):
//                     shown, interactable, its level and price texts, dot
//   money             the money counter's text
//   fullBoardNotice   whether the full-board notice is up
//   panel             null, "win" or "lose"; panelReward its reward text
//   levelTextVisible  whether the level text is shown
#include "app/StateDump.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIText.h"
#include "game/economy/Buttons.h"
#include "game/economy/NotificationsLogic.h"
#include "game/economy/UIFeature.h"
#include "game/economy/Wallet.h"
#include "game/flow/LevelsFeature.h"

namespace app {

namespace {
Json TextOf(const engine::Weak<engine::UIText>& text) {
    const engine::UIText* t = text.Get();
    return t ? Json(t->text) : Json(nullptr);
}
bool Shown(const engine::Object* o) {
    return o && o->ActiveInHierarchy();
}
Json ButtonOf(const engine::Weak<engine::UIButton>& button, const engine::Weak<engine::UIText>& level,
              const engine::Weak<engine::UIText>& price, const engine::Weak<engine::Object>& dot) {
    const engine::UIButton* b = button.Get();
    return {{"shown", b && b->GetObject().ActiveInHierarchy()},
            {"interactable", b && b->interactable},
            {"levelText", TextOf(level)},
            {"priceText", TextOf(price)},
            {"dot", Shown(dot.Get())}};
}

void DumpWallet(engine::Scene& scene, Json& j) {
    const auto* w = scene.FindObjectOfType<game::Wallet>();
    if (!w) return;
    j["wallet"] = {{"money", w->moneysCount},
                   {"powerLevel", w->currentPowerLevel},
                   {"incomeLevel", w->currentIncomeLevel},
                   {"plusOneLevel", w->currentBuyPlusOneLevel},
                   {"powerPrice", w->currentPowerPrice},
                   {"incomePrice", w->currentIncomePrice},
                   {"plusOnePrice", w->currentBuyPlusOnePrice}};
}

void DumpButtons(engine::Scene& scene, Json& j) {
    const auto* b = scene.FindObjectOfType<game::Buttons>();
    if (!b) return;
    const game::NotificationsLogic* n = b->_notification.Get();
    const engine::Weak<engine::Object> none;
    j["shop"] = {
        {"PowerButton", ButtonOf(b->powerBtn, b->powerLevelTxt, b->powerPriceTxt, n ? n->powerNotif : none)},
        {"PlusOneButton",
         ButtonOf(b->plusOneBtn, b->buyPlusOneLevelTxt, b->buyPlusOnePriceTxt, n ? n->plusOneNotif : none)},
        {"IncomeButton",
         ButtonOf(b->incomeBtn, b->incomeLevelTxt, b->incomePriceTxt, n ? n->incomeNotif : none)}};
    j["money"] = TextOf(b->moneysCount);
    j["fullBoardNotice"] = Shown(b->notEmptyCellsGO.Get());
}

void DumpPanels(engine::Scene& scene, Json& j) {
    const auto* ui = scene.FindObjectOfType<game::UIFeature>();
    if (!ui) return;
    if (Shown(ui->winPanel.Get())) {
        j["panel"] = "win";
        j["panelReward"] = TextOf(ui->rewardCountText);
    } else if (Shown(ui->losePanel.Get())) {
        j["panel"] = "lose";
        j["panelReward"] = TextOf(ui->rewardCountTextInFailed);
    } else {
        j["panel"] = nullptr;
        j["panelReward"] = nullptr;
    }
}
}  // namespace

void DumpShop(engine::Scene& scene, Json& j) {
    DumpWallet(scene, j);
    DumpButtons(scene, j);
    DumpPanels(scene, j);
    if (const auto* levels = scene.FindObjectOfType<game::LevelsFeature>()) {
        const engine::UIText* text = levels->levelTxt.Get();
        j["levelTextVisible"] = Shown(text ? &text->GetObject() : nullptr);
    }
}

}  // namespace app
