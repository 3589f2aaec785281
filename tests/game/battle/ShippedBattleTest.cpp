// The battle in the shipped game, headless: the squad is brought to the
// battle place by hand (the run is not part of this scene's test) and the
// fight plays out to its end.
#include <gtest/gtest.h>

#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharactersFeature.h"
#include "support/GameFixture.h"

using testing_support::GameFixture;

namespace {
// Plays template `level` with the saved squad `tiers`; stops in the lobby.
void Lobby(GameFixture& g, int level, const std::vector<int>& tiers) {
    auto& store = g.store;
    game::keys::CompleteLevels.Write(store, level);
    game::keys::GameSaved.Write(store, -1);
    game::keys::CharactersCount.Write(store, static_cast<int>(tiers.size()));
    for (std::size_t i = 0; i < tiers.size(); ++i)
        game::keys::CharactersIndex.Write(store, static_cast<int>(i), tiers[i]);
    g.session->Start();
    g.session->Step(5);
}

// The run switched on, the squad set in a block behind the trigger under the
// squad parent, and the parent walked toward -z until the fight starts.
bool ReachBattle(GameFixture& g) {
    auto* levels = g.Find<game::LevelsFeature>();
    auto* squad = g.Find<game::CharactersFeature>();
    levels->ChangeState(game::EnumLevelState::Running);
    g.session->Step();
    engine::Object* parent = levels->currentLevel->charactersParent.Get();
    const engine::Vec3 place = levels->currentLevel->battlePlaceTransform->Position();
    parent->SetPosition({0.f, parent->Position().y, place.z + 13.f});
    for (std::size_t i = 0; i < squad->characters.size(); ++i) {
        engine::Object& u = squad->characters[i]->GetObject();
        u.SetParent(parent, true);
        const float col = static_cast<float>(i % 3) - 1.f, row = static_cast<float>(i / 3);
        u.SetPosition({col * 1.2f, u.Position().y, place.z + 13.f + row * 1.2f});
    }
    for (int f = 0; f < 600 && levels->state != game::EnumLevelState::Fight; ++f) {
        parent->SetPosition(parent->Position() - engine::Vec3(0.f, 0.f, 0.1f));
        g.session->Step();
    }
    return levels->state == game::EnumLevelState::Fight;
}
}  // namespace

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
