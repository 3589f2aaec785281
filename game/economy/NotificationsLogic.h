#pragma once
// The red dots on the shop's buttons: each shown exactly when the wallet
// holds at least that upgrade's price. The "+1" dot follows the money alone,
// whether or not the board has room.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class Wallet;

class NotificationsLogic : public engine::Component {
public:
    engine::Weak<engine::Object> powerNotif;
    engine::Weak<engine::Object> plusOneNotif;
    engine::Weak<engine::Object> incomeNotif;

    void ChangeNotifications(const Wallet& wallet);
};

}  // namespace game
