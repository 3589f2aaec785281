// The level reward through the real scene: the end of the fight is raised
// as the battle raises it (the developer switch's own function), once or
// twice, and the panel shows what was paid.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "ShopWorld.h"

using economy_test::ShopWorld;
using economy_test::Stored;
using economy_test::WalletVariant;

namespace rewards_test {
enum End { Win, Lose };
}  // namespace rewards_test

using namespace rewards_test;

// The rows fit a reward of the base times the level number plus one, where a missing level number
// counts as 0. Income level 2 triples it on the first level, and a loss pays half. Level number 1
// thus gives 1000 for a win and 500 for a loss, on top of the starting 100.
TEST(Rewards, TheFirstEndOfALevelPaysOnceAndOpensItsPanel) {
    struct Case {
        const char* name;
        Stored stored;
        int baseRevard;
        std::vector<End> ends;
        int money;           // after the ends
        const char* panel;   // "win" or "lose"
        const char* reward;  // the panel's reward text
    };
    // PlayerSaved is the marker that makes the shop read the stored wallet; without it the income
    // level would be ignored. The money equals the starting 100, so income alone makes the
    // difference.
    const Stored income2{{"PlayerSaved", -1}, {"MoneysCount", 100}, {"currentIncomeLevel", 2}};
    // Two limits are kept apart here. With INT_MAX - 10 in the wallet the sum is capped while the
    // panel still shows the full 500; with base 2000000000 and level number 5 the reward itself is
    // capped.
    const std::vector<Case> cases = {
        {"first level won", {}, 500, {Win}, 600, "win", "500"},
        {"first level lost", {}, 500, {Lose}, 350, "lose", "250"},
        {"second level won", {{"levelNumber", 1}}, 500, {Win}, 1100, "win", "1000"},
        {"second level lost", {{"levelNumber", 1}}, 500, {Lose}, 600, "lose", "500"},
        {"income level 2 won", income2, 500, {Win}, 1600, "win", "1500"},
        {"income level 2 lost", income2, 500, {Lose}, 850, "lose", "750"},
        {"an odd reward halves toward zero", {}, 333, {Lose}, 266, "lose", "166"},
        {"money saturates at the top",
         {{"PlayerSaved", -1}, {"MoneysCount", INT_MAX - 10}},
         500,
         {Win},
         INT_MAX,
         "win",
         "500"},
        {"a reward past 32 bits is clamped",
         {{"levelNumber", 5}},
         2000000000,
         {Win},
         INT_MAX,
         "win",
         "2147483647"},
        {"a negative level number pays nothing", {{"levelNumber", -10}}, 500, {Win}, 100, "win", "0"},
        {"a loss after a win is ignored", {}, 500, {Win, Lose}, 600, "win", "500"},
        {"a win after a loss is ignored", {}, 500, {Lose, Win}, 350, "lose", "250"},
        {"a second win pays nothing more", {}, 500, {Win, Win}, 600, "win", "500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // WalletVariant changes a copy of the shipped assets, so one row's base reward cannot
        // reach the next row.
        ShopWorld w(c.stored,
                    WalletVariant([&](content::WalletConfig& wallet) { wallet.baseRevard = c.baseRevard; }));
        for (End e : c.ends) {
            w.End(e == Win);
            w.Step();
        }
        const auto dump = w.Dump();
        EXPECT_EQ(w.Wallet().moneysCount, c.money);
        EXPECT_EQ(w.StoredInt("MoneysCount"), c.money) << "saved at once";
        // One line is expected even in the rows with two ends, because the second end must not
        // reach the payment.
        EXPECT_EQ(w.log.Count("Add money from level: 0"), 1);
        EXPECT_EQ(dump.at("panel"), c.panel);
        EXPECT_EQ(dump.at("panelReward"), c.reward);
        // Making one side a std::string compares the text; two const char pointers would be
        // compared by address.
        EXPECT_EQ(w.log.Count("Show"), c.panel == std::string("win") ? 1 : 0);
    }
}

TEST(Rewards, TheShopTextsCatchUpWithTheRewardAtTheNextLevelLoad) {
    ShopWorld w;
    w.End(true);
    w.Step();
    EXPECT_EQ(w.Dump().at("money"), "100") << "a reward refreshes nothing";
    ASSERT_TRUE(w.Click("WinButton"));
    w.Step(5);
    const auto dump = w.Dump();
    EXPECT_EQ(dump.at("money"), "600");
    EXPECT_EQ(dump.at("panel"), nullptr);
    EXPECT_EQ(dump.at("levelState"), "Lobby");
    EXPECT_EQ(w.StoredInt("levelNumber"), 1);
    // The next level pays again, for the level number now reached.
    w.End(true);
    w.Step();
    // 600 carried over plus 500 times 2, because the win button has stored level number 1.
    EXPECT_EQ(w.Wallet().moneysCount, 1600);
    EXPECT_EQ(w.Dump().at("panelReward"), "1000");
}
