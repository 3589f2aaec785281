/*
 * Compares the wallet's money with three prices it already holds and shows or hides one dot for
 * each, so prices must be recalculated before this runs.
 */
#include "game/economy/NotificationsLogic.h"

#include "engine/core/Object.h"
#include "game/economy/Wallet.h"

namespace game {

namespace {
void ShowWhen(engine::Weak<engine::Object>& dot, bool visible) {
    if (engine::Object* o = dot.Get()) o->SetActive(visible);
}
}  // namespace

void NotificationsLogic::ChangeNotifications(const Wallet& wallet) {
    ShowWhen(powerNotif, wallet.moneysCount >= wallet.currentPowerPrice);
    ShowWhen(plusOneNotif, wallet.moneysCount >= wallet.currentBuyPlusOnePrice);
    ShowWhen(incomeNotif, wallet.moneysCount >= wallet.currentIncomePrice);
}

}  // namespace game
