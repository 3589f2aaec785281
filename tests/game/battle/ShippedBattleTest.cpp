// The battle in the shipped game, headless: the squad is brought to the
// battle place by hand (the run is not part of this scene's test) and the
// fight plays out to its end.
#include <gtest/gtest.h>

#include "ShippedBattle.h"
#include "game/battle/EnemyFeature.h"
#include "game/battle/FightLook.h"
#include "game/flow/LevelsManagerLogic.h"

using battle_test::GameFixture;
using battle_test::Lobby;
using battle_test::ReachBattle;

// Plays whole fights in the shipped game and checks the state they leave. Lobby saves the level
// and squad and starts the session, ReachBattle brings the squad to the fight, and the test then
// steps frames until a state or event arrives or a frame cap runs out. Results are read mostly
// from the DumpState JSON, a snapshot that has to be taken again after further steps. WinLevel and
// LoseLevel are called directly to move on from a finished fight.
TEST(ShippedBattle, ATier3SquadWinsTheFirstLevelAndDancesWithNoEnemyLeft) {
    GameFixture g;
    Lobby(g, 0, {2});
    ASSERT_TRUE(ReachBattle(g));
    auto* levels = g.Find<game::LevelsFeature>();
    for (int f = 0; f < 60 * 60 && levels->state != game::EnumLevelState::FinalDance; ++f) g.session->Step();
    const auto dump = g.session->DumpState();
    EXPECT_EQ(dump.at("levelState"), "FinalDance") << dump.dump(1);
    EXPECT_TRUE(dump.at("enemies").empty());
}

TEST(ShippedBattle, ALoneTier1OnTheLastLevelDiesOnceAndTheEnemiesDance) {
    GameFixture g;
    Lobby(g, 9, {0});
    int squadDead = 0;
    // Subscribed before the walk to the battle, so a raise at any point from there on is counted.
    auto sub = g.Find<game::CharactersFeature>()->AllCharactersIsDead.Subscribe([&] { ++squadDead; });
    ASSERT_TRUE(ReachBattle(g));
    auto* squad = g.Find<game::CharactersFeature>();
    for (int f = 0; f < 60 * 60 && !squad->characters.empty(); ++f) g.session->Step();
    // Steps on after the roster empties, so that a second raise of the event would push squadDead
    // past 1.
    g.session->Step(60);
    const auto dump = g.session->DumpState();
    EXPECT_EQ(squadDead, 1);
    EXPECT_EQ(dump.at("levelState"), "FinalDance");
    EXPECT_TRUE(dump.at("roster").empty());
    const auto& fight = dump.at("fight");
    EXPECT_EQ(fight.at("bodiesDown"), 1);
    EXPECT_EQ(fight.at("keptDead"), 0);
    EXPECT_FALSE(fight.at("enemyAttack"));
    EXPECT_EQ(dump.at("enemies").at(0).at("target"), nullptr);

    // The lose panel's control: the same level again, with the same squad.
    g.Find<game::LevelsManagerLogic>()->LoseLevel();
    g.session->Step(20);
    const auto again = g.session->DumpState();
    EXPECT_EQ(again.at("levelState"), "Lobby");
    EXPECT_EQ(again.at("templateIndex"), 9);
    ASSERT_EQ(again.at("roster").size(), 1u);
    // Saved tiers count from 0 and the dump counts from 1: the 0 given to Lobby comes back as 1.
    EXPECT_EQ(again.at("roster").at(0).at("tier"), 1);
    EXPECT_TRUE(again.at("fight").at("triggerBlocked"));
}

TEST(ShippedBattle, AfterAWinTheNextLevelsTriggerWaitsForItsRunAndItsGridIsLaid) {
    GameFixture g;
    Lobby(g, 0, {2, 2});
    ASSERT_TRUE(ReachBattle(g));
    auto* enemies = g.Find<game::EnemyFeature>();
    int destroyed = 0;
    auto sub = enemies->AllEnemiesIsDestroyed.Subscribe([&] { ++destroyed; });
    for (int f = 0; f < 60 * 60 && destroyed == 0; ++f) g.session->Step();
    ASSERT_EQ(destroyed, 1);
    g.Find<game::LevelsManagerLogic>()->WinLevel();
    auto* levels = g.Find<game::LevelsFeature>();
    // Waits for the count of completed levels to reach 1, for at most 10 frames; that one
    // completed level is why templateIndex is 1 below.
    for (int f = 0; f < 10 && levels->completeLevelsCount != 1; ++f) g.session->Step();
    g.session->Step(3);
    const auto dump = g.session->DumpState();
    EXPECT_EQ(dump.at("levelState"), "Lobby");
    EXPECT_EQ(dump.at("templateIndex"), 1);
    const auto& fight = dump.at("fight");
    EXPECT_TRUE(fight.at("triggerBlocked"));
    EXPECT_FALSE(fight.at("squadAttack"));
    EXPECT_FALSE(fight.at("enemyAttack"));
    EXPECT_FALSE(fight.at("complete"));
    EXPECT_EQ(levels->positionsQueue.at(0), levels->currentLevel->battlePlaceTransform->Position());
    // The next run starts the next fight.
    ASSERT_TRUE(ReachBattle(g));
    g.session->Step(60);
    const auto next = g.session->DumpState();
    EXPECT_TRUE(next.at("fight").at("squadAttack"));
    EXPECT_TRUE(next.at("fight").at("enemyAttack"));
    EXPECT_FALSE(next.at("fight").at("triggerBlocked"));
    // Every unit names its target by its index in the enemy list.
    for (const auto& unit : next.at("roster")) {
        // Asserted first because reading a null target as a number would throw.
        ASSERT_TRUE(unit.at("target").is_number()) << unit.dump();
        EXPECT_LT(unit.at("target").get<std::size_t>(), next.at("enemies").size());
        EXPECT_TRUE(unit.at("animator").at("IsFight") || unit.at("animator").at("IsRunning")) << unit.dump();
    }
}

TEST(ShippedBattle, TheFightsLookLeavesTheOutcomeAsItIs) {
    // The same seeded fight with and without its look: same frame of the
    // win, same health left on every unit.
    struct Outcome {
        std::uint64_t frame = 0;
        std::vector<float> health;
    };
    // Plays one fight from a fresh fixture, so the two runs share no state and differ only in
    // whether FightLook is enabled.
    auto play = [](bool look) {
        GameFixture g;
        Lobby(g, 2, {1, 1, 2, 0, 0});
        if (!look) g.Find<game::FightLook>()->SetEnabled(false);
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a lambda that returns an Outcome.
        EXPECT_TRUE(ReachBattle(g));
        auto* levels = g.Find<game::LevelsFeature>();
        for (int f = 0; f < 60 * 60 && levels->state != game::EnumLevelState::FinalDance; ++f)
            g.session->Step();
        Outcome o{g.Scene().GetTime().frameCount, {}};
        // Health is gathered in roster order and compared exactly, so a different survivor, order
        // or rounding fails the test.
        for (const auto& u : g.Find<game::CharactersFeature>()->characters) o.health.push_back(u->health);
        return o;
    };
    const Outcome with = play(true), without = play(false);
    EXPECT_EQ(with.frame, without.frame);
    EXPECT_EQ(with.health, without.health);
}
