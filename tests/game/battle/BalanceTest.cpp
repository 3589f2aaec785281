// Every shipped level can be won by a player who plays it reasonably, and
// the weapons grow stronger with the tier. Each fight is the shipped game
// brought just short of the battle trigger with a given squad and played to
// its end under several seeds.
//
// The squads are those of a player who won each level in turn: each win's
// reward spent on "+1" units, everything merged as far as it goes, and about
// half of each course's bonus units picked up on the way (they arrive on the
// run, so they fight unmerged as Tier_1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedBattle.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/EnemyFeature.h"
#include "game/course/TrapLogic.h"
#include "game/squad/CharacterRefs.h"
#include "support/GameFixture.h"

namespace {
using battle_test::Lobby;
using battle_test::ReachBattle;
using testing_support::GameFixture;
using testing_support::ShippedAssets;

enum class Expect { WinsEverySeed, WinsMostSeeds, LosesEverySeed };

struct BalanceCase {
    const char* name;
    int level;  // template index
    std::vector<int> squad;
    Expect expect;
};

const std::vector<std::uint32_t> kSeeds{1, 2, 3, 4};

// True when the fight ends with every enemy defeated.
bool SquadWins(int level, const std::vector<int>& squad, std::uint32_t seed) {
    app::SessionConfig config;
    config.seed = seed;
    GameFixture g(ShippedAssets(), config);
    Lobby(g, level, squad);
    // Set down just short of the trigger, the squad is past the course: the
    // rows behind it must not reach back into the last trap.
    g.Find<game::TrapLogic>()->SetEnabled(false);
    if (!ReachBattle(g)) {
        ADD_FAILURE() << "level " << level + 1 << " seed " << seed << ": the fight did not start";
        return false;
    }
    auto* enemies = g.Find<game::EnemyFeature>();
    auto* characters = g.Find<game::CharactersFeature>();
    bool won = false, lost = false;
    auto win = enemies->AllEnemiesIsDead.Subscribe([&] { won = true; });
    auto loss = characters->AllCharactersIsDead.Subscribe([&] { lost = true; });
    for (int f = 0; f < 120 * 60 && !won && !lost; ++f) g.session->Step();
    if (!won && !lost) ADD_FAILURE() << "level " << level + 1 << " seed " << seed << ": no end in 120 s";
    return won;
}

class Balance : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(Balance, TheFightEndsAsAReasonablePlayerExpects) {
    const BalanceCase& c = GetParam();
    std::string results;
    int wins = 0;
    for (const std::uint32_t seed : kSeeds) {
        const bool won = SquadWins(c.level, c.squad, seed);
        wins += won ? 1 : 0;
        results += " seed " + std::to_string(seed) + (won ? " won" : " lost");
    }
    RecordProperty("results", results);
    const int seeds = static_cast<int>(kSeeds.size());
    switch (c.expect) {
        case Expect::WinsEverySeed:
            EXPECT_EQ(wins, seeds) << results;
            break;
        case Expect::WinsMostSeeds:
            EXPECT_GT(wins * 2, seeds) << results;
            break;
        case Expect::LosesEverySeed:
            EXPECT_EQ(wins, 0) << results;
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ShippedLevels, Balance,
    ::testing::Values(BalanceCase{"Level1TheDefaultSquadMergedTwice", 0, {2}, Expect::WinsEverySeed},
                      BalanceCase{"Level2", 1, {3, 0, 0}, Expect::WinsMostSeeds},
                      BalanceCase{"Level3", 2, {3, 2, 0, 0}, Expect::WinsMostSeeds},
                      BalanceCase{"Level4", 3, {4, 0, 0, 0}, Expect::WinsMostSeeds},
                      BalanceCase{"Level5", 4, {4, 2, 0, 0, 0, 0}, Expect::WinsMostSeeds},
                      BalanceCase{"Level6", 5, {4, 3, 1, 0, 0, 0, 0}, Expect::WinsMostSeeds},
                      BalanceCase{"Level7", 6, {5, 1, 0, 0, 0, 0, 0}, Expect::WinsMostSeeds},
                      BalanceCase{"Level8", 7, {5, 3, 0, 0, 0, 0, 0, 0}, Expect::WinsMostSeeds},
                      BalanceCase{"Level9", 8, {5, 4, 0, 0, 0, 0, 0, 0}, Expect::WinsMostSeeds},
                      BalanceCase{"Level10", 9, {5, 4, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0}, Expect::WinsMostSeeds},
                      BalanceCase{"Level10ALoneTier1", 9, {0}, Expect::LosesEverySeed}),
    [](const ::testing::TestParamInfo<BalanceCase>& info) { return std::string(info.param.name); });

// Damage per second of a weapon: damage x (hit + 1) / 101 / seconds per attack.
float DamagePerSecond(const game::WeaponSettings& w) {
    return w.damage * static_cast<float>(w.hitProbability + 1) / 101.f / w.attackFrequency;
}

TEST(BalanceWeapons, EachTiersWeaponHitsHarderPerSecondThanTheTierBelow) {
    engine::Scene scene;
    scene.AddSystem<engine::PhysicsWorld>();
    float below = 0.f;
    const auto& tiers = ShippedAssets()->charactersBodiesSettings.bodiesLevels;
    for (std::size_t tier = 0; tier < tiers.size(); ++tier) {
        const auto* unit = scene.Instantiate(tiers[tier]).GetComponent<game::CharacterRefs>();
        ASSERT_TRUE(unit && unit->weapon) << "Tier_" << tier + 1;
        const float dps = DamagePerSecond(*unit->weapon);
        EXPECT_GT(dps, below) << "Tier_" << tier + 1 << " (" << unit->weapon->damage << " damage)";
        below = dps;
    }
}

}  // namespace
