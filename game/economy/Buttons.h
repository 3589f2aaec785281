#pragma once
// The shop: three upgrades bought with the wallet's money, their texts, the
// buttons' interactability and the full-board notice.
//
// A purchase, in this order: the money test (price <= money), for "+1" the
// board test, the purchase event, payment, level + 1, the prices, the save
// (one store group), the texts and buttons; power and income then give a
// "MediumImpact" pulse. The money test is what decides: interactability may
// lag behind a reward, which refreshes nothing.
//
// "+1": its button and dot follow the money alone, so a press on a full
// board still reaches the full-board notice (nothing spent). A "+1" is only
// paid for when the roster grew during OnBuyPlusOne: with no level loaded or
// no body to spawn, nothing is spent.
//
// The full-board notice: each refused press shows it, shakes its scale for
// 1 s from its resting scale (a shake already running is stopped first, so
// shakes never stack into a drifted scale) and hides it 1 s after the
// latest press.
//
// Power reaches the squad's weapon force at the next level load only.
//
// Timing: the first frame resets "ads" from 1 to 0, loads the wallet, sets
// the prices, the texts and the buttons. Every OnLoadLevel refreshes the
// prices, the money and the buttons, but leaves the level texts alone.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Weak.h"

namespace engine {
class UIButton;
class UIText;
}  // namespace engine

namespace game {

class Wallet;
class CharactersFeature;
class LevelsFeature;
class NotificationsLogic;
class VibrationsFeature;

class Buttons : public engine::Component {
public:
    static constexpr int kBoardCells = 9;
    static constexpr float kNoticeSeconds = 1.f;

    engine::Event<> OnBuyPlusOne;
    engine::Event<> OnIncomeLevelUp;
    engine::Event<> OnPowerUp;
    engine::Weak<engine::UIButton> powerBtn;
    engine::Weak<engine::UIButton> plusOneBtn;
    engine::Weak<engine::UIButton> incomeBtn;
    engine::Weak<engine::Object> notEmptyCellsGO;
    engine::Weak<Wallet> wallet;
    engine::Weak<engine::UIText> powerPriceTxt;
    engine::Weak<engine::UIText> buyPlusOnePriceTxt;
    engine::Weak<engine::UIText> incomePriceTxt;
    engine::Weak<engine::UIText> moneysCount;
    engine::Weak<engine::UIText> powerLevelTxt;
    engine::Weak<engine::UIText> buyPlusOneLevelTxt;
    engine::Weak<engine::UIText> incomeLevelTxt;
    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<NotificationsLogic> _notification;
    engine::Weak<VibrationsFeature> _vibrations;

    void PowerButtonPressed();
    void IncomeButtonPressed();
    void BuyPlusOneButtonPressed();
    void UpdatePrices();
    void UpdatePrices(const engine::TemplateRef& level, int index);
    void CheckButtonsInterrectable();
    void CheckButtonsInterrectable(const engine::TemplateRef& level, int index);
    bool IsHaveFreeCells() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

private:
    // Steps 2 to 5 of a power or income purchase; false when too poor.
    bool BuyUpgrade(int Wallet::*level, std::int64_t Wallet::*price, engine::Event<>& event);
    void AfterPurchase(Wallet& w);
    void UpdateMoneyAndPrices(const Wallet& w);
    void StartNotice();
    engine::Routine ShowNotEmptyCells(int notice);

    std::vector<engine::Subscription> subscriptions_;
    int notices_ = 0;  // notices started; only the latest one hides the object
    bool restScaleKnown_ = false;
    engine::Vec3 noticeRestScale_{1.f};
};

}  // namespace game
