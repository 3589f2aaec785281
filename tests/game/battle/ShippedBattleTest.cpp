// The battle in the shipped game, headless: the squad is brought to the
// battle place by hand (the run is not part of this scene's test) and the
// fight plays out to its end.
#include <gtest/gtest.h>

#include "ShippedBattle.h"

using battle_test::GameFixture;
using battle_test::Lobby;
using battle_test::ReachBattle;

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
    auto sub = g.Find<game::CharactersFeature>()->AllCharactersIsDead.Subscribe([&] { ++squadDead; });
    ASSERT_TRUE(ReachBattle(g));
    auto* squad = g.Find<game::CharactersFeature>();
    for (int f = 0; f < 60 * 60 && !squad->characters.empty(); ++f) g.session->Step();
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
}
