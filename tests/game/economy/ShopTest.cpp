// The shop through the real scene: purchases by tapping the buttons, what a
// refused press leaves behind, the first frame's reading of the store, and
// the full-board notice.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ShopWorld.h"
#include "engine/haptics/HapticKind.h"
#include "game/presentation/VibrationsFeature.h"

using economy_test::SavedSquad;
using economy_test::ShopWorld;
using economy_test::Stored;

namespace shop_test {

// The order power, income, plusOne matters: the tables and LevelsOf fill it by position, and three
// ints swapped by mistake would still compile.
struct Levels {
    int power, income, plusOne;
    bool operator==(const Levels&) const = default;
};

Levels LevelsOf(const game::Wallet& w) {
    return {w.currentPowerLevel, w.currentIncomeLevel, w.currentBuyPlusOneLevel};
}

// It sits in the same namespace as Levels so that the test library finds it and prints readable
// values when a comparison fails.
std::ostream& operator<<(std::ostream& o, const Levels& l) {
    return o << "{power " << l.power << ", income " << l.income << ", +1 " << l.plusOne << "}";
}

// The first list is taken by value, so kNineUnits stays unchanged when the wallet keys are added
// to it.
Stored Concat(Stored a, const Stored& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Nine units leave no free cell on the board, which is what brings up the notice.
const Stored kNineUnits = SavedSquad({0, 1, 2, 3, 4, 5, 6, 0, 1});

}  // namespace shop_test

using namespace shop_test;

// Each row starts a new world, taps its buttons in order and then compares the live wallet, the
// roster, the notice and the store. The refused rows go through the same checks as the purchases,
// so a half-done purchase would show.
TEST(Shop, PurchasesPayTheLevelPriceOrLeaveEverythingAsItWas) {
    struct Case {
        const char* name;
        Stored stored;
        std::vector<std::string> taps;
        int money;
        Levels levels;
        // "MediumImpact": the shop's after power and income; a +1 has none
        // of its own, only the new unit's puff.
        int pulses;
        int newUnits;     // units added to the roster
        bool notice;      // the full-board notice is up afterwards
        int storedMoney;  // "MoneysCount" afterwards (-999: never written)
    };
    // Without the PlayerSaved marker the stored money would be ignored and the starting wallet
    // used.
    const Stored saved100{{"PlayerSaved", -1}, {"MoneysCount", 100}};
    const std::vector<Case> cases = {
        {"fresh install buys a +1 unit", {}, {"PlusOneButton"}, 0, {0, 0, 1}, 1, 1, false, 0},
        {"money equal to the price buys power", saved100, {"PowerButton"}, 0, {1, 0, 0}, 1, 0, false, 0},
        {"money equal to the price buys income", saved100, {"IncomeButton"}, 0, {0, 1, 0}, 1, 0, false, 0},
        {"a coin too little buys nothing",
         {{"PlayerSaved", -1}, {"MoneysCount", 99}},
         {"PowerButton", "IncomeButton", "PlusOneButton"},
         99,
         {0, 0, 0},
         0,
         0,
         false,
         99},
        {"two power upgrades cost 100 then 200",
         {{"PlayerSaved", -1}, {"MoneysCount", 300}},
         {"PowerButton", "PowerButton"},
         0,
         {2, 0, 0},
         2,
         0,
         false,
         0},
        {"+1 on a full board shows the notice and spends nothing",
         Concat(kNineUnits, saved100),
         {"PlusOneButton"},
         100,
         {0, 0, 0},
         0,
         0,
         true,
         100},
        {"+1 on a full board without the money shows nothing",
         Concat(kNineUnits, {{"PlayerSaved", -1}, {"MoneysCount", 50}}),
         {"PlusOneButton"},
         50,
         {0, 0, 0},
         0,
         0,
         false,
         50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopWorld w(c.stored);
        int pulses = 0;
        auto tap = w.Find<game::VibrationsFeature>()->OnVibrate.Subscribe([&](engine::HapticKind k) {
            if (k == engine::HapticKind::MediumImpact) ++pulses;
        });
        // The size is taken before the taps because it differs between rows: the full-board ones
        // start with nine units.
        const std::size_t roster = w.Characters().characters.size();
        for (const std::string& name : c.taps) {
            // The result is not checked, because some rows tap a button that is too dear to take
            // the click.
            w.Click(name);
            w.Step();
        }
        const game::Wallet& wallet = w.Wallet();
        EXPECT_EQ(wallet.moneysCount, c.money);
        EXPECT_EQ(LevelsOf(wallet), c.levels);
        EXPECT_EQ(pulses, c.pulses);
        EXPECT_EQ(w.Characters().characters.size(), roster + static_cast<std::size_t>(c.newUnits));
        EXPECT_EQ(w.Dump().at("fullBoardNotice"), c.notice);
        EXPECT_EQ(w.StoredInt("MoneysCount"), c.storedMoney);
        // Prices follow the levels; the stored wallet matches the live one.
        EXPECT_EQ(wallet.currentPowerPrice, 100 * (c.levels.power + 1));
        EXPECT_EQ(wallet.currentIncomePrice, 100 * (c.levels.income + 1));
        EXPECT_EQ(wallet.currentBuyPlusOnePrice, 100 * (c.levels.plusOne + 1));
        // Rows without a purchase are left out: nothing has written their level keys, and
        // StoredInt would return -999 for them instead of 0.
        if (c.storedMoney != -999 && c.levels != Levels{0, 0, 0}) {
            EXPECT_EQ(w.StoredInt("PlayerSaved"), -1);
            EXPECT_EQ(w.StoredInt("currentPowerLevel"), c.levels.power);
            EXPECT_EQ(w.StoredInt("currentIncomeLevel"), c.levels.income);
            EXPECT_EQ(w.StoredInt("currentBuyPlusOneLevel"), c.levels.plusOne);
        }
    }
}

// The starting 100 pays for any one upgrade but not for two, so a single purchase must grey all
// three buttons, including the two whose price has not changed.
TEST(Shop, AFreshInstallShowsEveryUpgradeAffordableAndABoughtUnitGreysTheShop) {
    ShopWorld w;
    auto shop = w.Dump().at("shop");
    for (const char* name : {"PowerButton", "PlusOneButton", "IncomeButton"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(shop.at(name).at("interactable"), true);
        EXPECT_EQ(shop.at(name).at("dot"), true);
        EXPECT_EQ(shop.at(name).at("levelText"), "LEVEL 0");
        EXPECT_EQ(shop.at(name).at("priceText"), "100");
    }
    EXPECT_EQ(w.Dump().at("money"), "100");

    ASSERT_TRUE(w.Click("PlusOneButton"));
    // The dump is taken without stepping a frame, so the click itself must have placed the unit
    // and refreshed the texts and buttons.
    const auto dump = w.Dump();
    // Cells count from 0, so this is the fourth one. The board shows Tier_1 as 1, while the stored
    // squad keys use 0 for the same tier.
    EXPECT_EQ(dump.at("board")[3], 1) << "the new Tier_1 stands on the first free cell";
    EXPECT_EQ(dump.at("money"), "0");
    EXPECT_EQ(dump.at("shop").at("PlusOneButton").at("priceText"), "200");
    EXPECT_EQ(dump.at("shop").at("PlusOneButton").at("levelText"), "LEVEL 1");
    for (const char* name : {"PowerButton", "PlusOneButton", "IncomeButton"}) {
        EXPECT_EQ(dump.at("shop").at(name).at("interactable"), false) << name;
        EXPECT_EQ(dump.at("shop").at(name).at("dot"), false) << name;
        EXPECT_FALSE(w.Click(name)) << name;
    }
}

TEST(Shop, PowerReachesTheWeaponForceAtTheNextLevelLoadOnly) {
    // 300 is exactly the price of two power upgrades, 100 and 200.
    ShopWorld w({{"PlayerSaved", -1}, {"MoneysCount", 300}});
    w.Click("PowerButton");
    w.Click("PowerButton");
    EXPECT_EQ(w.Wallet().currentPowerLevel, 2);
    EXPECT_EQ(w.Characters().charactersWeaponForce, 1) << "nothing changes at the purchase";
    // The win is called directly on the level logic, which loads the next level without going
    // through a fight or a panel.
    w.Find<game::LevelsManagerLogic>()->WinLevel();
    w.Step(5);
    EXPECT_EQ(w.Characters().charactersWeaponForce, 2);
}

TEST(Shop, APlusOneThatPlacesNoUnitCostsNothing) {
    // Before the level stands there is no squad parent for a body.
    ShopWorld w({}, testing_support::ShippedAssets(), 1);
    ASSERT_TRUE(w.Characters().characters.empty());
    w.Click("PlusOneButton");
    EXPECT_EQ(w.Wallet().moneysCount, 100);
    EXPECT_EQ(w.Wallet().currentBuyPlusOneLevel, 0);
    // The absent value shows that the failed purchase did not even save the wallet.
    EXPECT_EQ(w.StoredInt("MoneysCount"), -999);
    EXPECT_TRUE(w.log.Contains("nothing spent"));
}

// Each row is a different state of the store at start. The wallet must come out usable, with bad
// values read as 0 and a warning that names the key.
TEST(Shop, TheFirstFrameReadsTheStoredWalletSafely) {
    struct Case {
        const char* name;
        Stored stored;
        int money;
        Levels levels;
        const char* warning;  // nullptr: none about the wallet
        const char* incomePriceText;
        bool incomeForSale;
    };
    // A bad key is replaced on its own: with income level -3 the money stays at 100. In the last
    // row the level is kept, but its price of 100 times INT_MAX does not fit an int, so the text
    // is MAX and no amount of money buys it.
    const std::vector<Case> cases = {
        {"no marker keeps the starting wallet", {{"MoneysCount", 999}}, 100, {0, 0, 0}, nullptr, "100", true},
        {"a saved wallet is read whole",
         {{"PlayerSaved", -1},
          {"MoneysCount", 450},
          {"currentPowerLevel", 2},
          {"currentIncomeLevel", 3},
          {"currentBuyPlusOneLevel", 1}},
         450,
         {2, 3, 1},
         nullptr,
         "400",
         true},
        {"negative money reads 0",
         {{"PlayerSaved", -1}, {"MoneysCount", -5}},
         0,
         {0, 0, 0},
         "\"MoneysCount\" is -5",
         "100",
         false},
        {"a negative level reads 0",
         {{"PlayerSaved", -1}, {"MoneysCount", 100}, {"currentIncomeLevel", -3}},
         100,
         {0, 0, 0},
         "\"currentIncomeLevel\" is -3",
         "100",
         true},
        {"a price past the 32-bit range is never for sale",
         {{"PlayerSaved", -1}, {"MoneysCount", INT_MAX}, {"currentIncomeLevel", INT_MAX - 1}},
         INT_MAX,
         {0, INT_MAX - 1, 0},
         nullptr,
         "MAX",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShopWorld w(c.stored);
        EXPECT_EQ(w.Wallet().moneysCount, c.money);
        EXPECT_EQ(LevelsOf(w.Wallet()), c.levels);
        if (c.warning)
            EXPECT_TRUE(w.log.Contains(engine::LogLevel::Warning, c.warning));
        else
            EXPECT_FALSE(w.log.Contains("reading it as 0"));
        const auto income = w.Dump().at("shop").at("IncomeButton");
        EXPECT_EQ(income.at("priceText"), c.incomePriceText);
        EXPECT_EQ(income.at("interactable"), c.incomeForSale);
        EXPECT_EQ(income.at("dot"), c.incomeForSale);
        // The money test decides even when the handler is reached directly.
        const int before = w.Wallet().currentIncomeLevel;
        // The call goes round the button and its interactable flag, so the handler's own money
        // test has to refuse the purchase.
        w.Shop().IncomeButtonPressed();
        EXPECT_EQ(w.Wallet().currentIncomeLevel, before + (c.incomeForSale ? 1 : 0));
        // A purchase that went through without enough money would show here as a balance below
        // zero.
        EXPECT_GE(w.Wallet().moneysCount, 0);
    }
}

TEST(Shop, TheLossMarkerIsClearedOnTheShopsFirstFrame) {
    for (int ads : {0, 1}) {
        ShopWorld w({{"ads", ads}});
        // An absent key would read -999, so 0 means that the marker is really present in the store
        // and cleared.
        EXPECT_EQ(w.StoredInt("ads"), 0) << "ads " << ads;
    }
}

// The second press comes 0.5 s after the first. If the first press's timer still ran, the notice
// would be gone at 1 s, before the check at 1.1 s; with the time restarted it lasts until 1.5 s
// and is gone at 1.6 s.
TEST(Shop, EachRefusedPressKeepsTheNoticeUpForItsOwnSecondAndShakesFromRest) {
    ShopWorld w(Concat(kNineUnits, {{"PlayerSaved", -1}, {"MoneysCount", 100}}));
    engine::Object& notice = *w.Shop().notEmptyCellsGO.Get();
    // The scale is copied before the first press. If the second press took the scale in mid-shake
    // as its resting value, the notice would not return to this one at the end.
    const engine::Vec3 rest = notice.LocalScale();
    w.Click("PlusOneButton");
    w.Seconds(0.5f);
    EXPECT_NE(notice.LocalScale(), rest) << "shaking";
    w.Click("PlusOneButton");
    w.Seconds(0.6f);
    EXPECT_TRUE(w.Dump().at("fullBoardNotice")) << "1.1 s after the first press, 0.6 s after the second";
    w.Seconds(0.5f);
    EXPECT_FALSE(w.Dump().at("fullBoardNotice")) << "1.1 s after the second press";
    EXPECT_EQ(notice.LocalScale(), rest);
    EXPECT_EQ(w.Wallet().moneysCount, 100);
}

TEST(Shop, ShopAndMoneyShowInTheLobbyOnly) {
    ShopWorld w;
    ASSERT_TRUE(w.Click("PlayButton"));
    w.Step();
    const auto dump = w.Dump();
    EXPECT_EQ(dump.at("levelState"), "Running");
    EXPECT_EQ(dump.at("shop").at("PowerButton").at("shown"), false);
    EXPECT_FALSE(w.Click("PowerButton")) << "a hidden button takes no click";
    // The wallet still holds enough for the upgrade, so it is the hidden button that stops the
    // purchase and not the price.
    EXPECT_EQ(w.Wallet().moneysCount, 100);
    EXPECT_EQ(w.Scene().FindObject("MoneyCounter"), nullptr) << "the counter is hidden";
}

TEST(Shop, ALevelLoadRefreshesPricesMoneyAndButtonsButNotTheLevelTexts) {
    ShopWorld w;
    // Changed behind the shop's back, as a reward changes the money.
    game::Wallet& wallet = w.Wallet();
    wallet.moneysCount = 50;
    wallet.currentPowerLevel = 4;
    // Prices are stored in the wallet and do not follow a level set by hand, so they must be
    // worked out again before the load. Level 4 gives 500, which 50 cannot pay.
    wallet.RecalculatePrices();
    // No frame is stepped after the load, so the refresh has to happen within the call.
    w.Levels().LoadLevel();
    const auto power = w.Dump().at("shop").at("PowerButton");
    EXPECT_EQ(power.at("priceText"), "500");
    EXPECT_EQ(power.at("interactable"), false);
    EXPECT_EQ(power.at("dot"), false);
    // The wallet is at level 4 by now, but a level load leaves this text as it was at the start.
    EXPECT_EQ(power.at("levelText"), "LEVEL 0");
    EXPECT_EQ(w.Dump().at("money"), "50");
}
