// The squad's side of the fight through a small battle scene: the hit roll,
// the damage, the target choice, the wait, the dance and the shot trail.
#include <gtest/gtest.h>

#include <vector>

#include "FightWorld.h"
#include "engine/core/Random.h"

using battle_test::FightWorld;
using battle_test::Weapon;
using game::EnumWeaponType;

namespace {
// Drives single combat rules in a FightWorld: a test adds units and enemies, calls Begin, steps
// frames and looks at fields or at the events taped here. HitTape records the damage events sent
// to enemies and the outcome of each resolved attack, in the order they arrive. Its callbacks
// capture this, so a tape must stay where it was built. Tests also raise OnHit themselves with
// 1000 damage to fell an enemy at a chosen frame, and a tape records those raises too.
struct HitTape {
    std::vector<std::pair<game::EnemyRefs*, float>> hits;
    std::vector<bool> resolved;
    // Declared after the vectors, so the subscriptions start once the vectors exist and are
    // destroyed before them.
    engine::Subscription a, b;
    explicit HitTape(FightWorld& w)
        : a(w.enemies->OnHit.Subscribe([this](game::EnemyRefs* e, float d) { hits.emplace_back(e, d); })),
          b(w.fight->OnAttackResolved.Subscribe(
              [this](engine::Object*, engine::Object*, bool hit) { resolved.push_back(hit); })) {}
};
}  // namespace

// The roll passes when it is at most the probability, so a draw of 0 hits even at probability 0.
// That is why the expected results are computed from the draws and not assumed to be all misses.
TEST(SquadCombat, ShotsHitExactlyWhenTheirRollIsAtMostTheHitProbability) {
    for (int probability : {0, 50, 100}) {
        SCOPED_TRACE(probability);
        FightWorld w;
        w.AddUnit({0.f, 0.f, 0.f}, Weapon(EnumWeaponType::Pistol, 1.f, 100.f, 0.25f, probability));
        w.AddEnemy({0.f, 0.f, -10.f}, battle_test::Idle(), 1e6f);
        HitTape tape(w);
        w.Begin();
        w.Step(60 * 5);
        // At 60 frames a second, 300 frames hold 20 waits of 0.25 s, so 15 leaves some slack while
        // still giving a sequence long enough to compare.
        ASSERT_GE(tape.resolved.size(), 15u);
        // The same draws by hand: nothing else in this scene draws.
        engine::Random draws(w.scene.GetRandom().SeedValue());
        std::vector<bool> expected;
        // One draw is taken per resolved shot, in order; an extra draw anywhere in the fight would
        // shift the sequence and break the match.
        for (std::size_t i = 0; i < tape.resolved.size(); ++i)
            expected.push_back(draws.Range(0, 101) <= probability);
        EXPECT_EQ(tape.resolved, expected);
        EXPECT_EQ(tape.hits.size(),
                  static_cast<std::size_t>(std::count(expected.begin(), expected.end(), true)));
    }
}

TEST(SquadCombat, WeaponForceAddsFiveHundredthsPerLevelAboveOne) {
    struct Case {
        int force;
        float damage;
    };
    // Force 5 is four levels above one: 4 * 0.05 = 0.2, so a damage of 10 becomes 10.2.
    for (const Case c : {Case{1, 10.f}, Case{5, 10.2f}}) {
        FightWorld w;
        w.squad->charactersWeaponForce = c.force;
        w.AddUnit({0.f, 0.f, 0.f}, Weapon(EnumWeaponType::Pistol, 10.f, 100.f, 0.25f, 100));
        w.AddEnemy({0.f, 0.f, -10.f}, battle_test::Idle(), 1e6f);
        HitTape tape(w);
        w.Begin();
        // Long enough for one wait of 0.25 s (15 frames at 60 a second) but not for two, hence
        // exactly one hit.
        w.Step(20);
        ASSERT_EQ(tape.hits.size(), 1u) << c.force;
        EXPECT_FLOAT_EQ(tape.hits[0].second, c.damage) << c.force;
    }
}

TEST(SquadCombat, EqualDistancesGoToTheEarlierEnemy) {
    // Both enemies are sqrt(9 + 64), about 8.54, away. Swapping their sides shows that the order
    // of adding decides, not the sign of x.
    for (bool leftFirst : {true, false}) {
        FightWorld w;
        w.AddUnit({0.f, 0.f, 0.f}, Weapon(EnumWeaponType::Pistol, 1.f, 100.f, 1.f, 100));
        const auto idle = battle_test::Idle();
        auto& first = w.AddEnemy({leftFirst ? -3.f : 3.f, 0.f, -8.f}, idle);
        w.AddEnemy({leftFirst ? 3.f : -3.f, 0.f, -8.f}, idle);
        w.Begin();
        w.Step();
        EXPECT_EQ(w.squad->characters[0]->currentTarget.Get(), &first) << leftFirst;
    }
}

TEST(SquadCombat, AHitGoesToTheTargetTheUnitHasWhenTheWaitEnds) {
    FightWorld w;
    w.AddUnit({0.f, 0.f, 0.f}, Weapon(EnumWeaponType::Pistol, 1.f, 100.f, 1.f, 100));
    const auto idle = battle_test::Idle();
    auto& nearer = w.AddEnemy({0.f, 0.f, -5.f}, idle);
    auto& farther = w.AddEnemy({0.f, 0.f, -8.f}, idle);
    HitTape tape(w);
    w.Begin();
    w.Step(30);
    ASSERT_EQ(w.squad->characters[0]->currentTarget.Get(), &nearer);
    ASSERT_TRUE(w.squad->characters[0]->isFire);
    w.enemies->OnHit.Raise(&nearer, 1000.f);  // defeated by someone else mid-wait
    // The raise above was taped as a hit on the nearer enemy, so it is dropped before the unit's
    // own shot is awaited.
    tape.hits.clear();
    // With the 30 frames already stepped this makes 70, past the end of a 1 s wait at 60 frames a
    // second.
    w.Step(40);
    ASSERT_FALSE(tape.hits.empty());
    EXPECT_EQ(tape.hits[0].first, &farther);
}

TEST(SquadCombat, AMeleeUnitStillWalkingToItsPointWhenTheLastEnemyFallsDancesThere) {
    FightWorld w;
    auto& unit = w.AddUnit({0.f, 0.f, 6.f}, Weapon(EnumWeaponType::Melee, 1.f, 1.f, 1.f, 100));
    auto& enemy = w.AddEnemy({0.f, 0.f, -30.f}, battle_test::Idle());
    w.Begin();
    w.Step(30);  // 3 of the 26 units to grid point 0 walked
    ASSERT_FALSE(unit.inPreFightPosition);
    w.enemies->OnHit.Raise(&enemy, 1000.f);
    w.Step();
    EXPECT_FALSE(unit.isDancing);
    // At the 0.1 a frame walked so far, the 26 units take about 260 frames, well inside the limit
    // of 600.
    ASSERT_TRUE(w.StepUntil([&] { return unit.isDancing; }, 600));
    EXPECT_TRUE(unit.inPreFightPosition);
    // The slack covers one walking step of 0.1 plus a little rounding.
    EXPECT_LE(engine::math::Distance(unit.GetObject().Position(), w.levels->positionsQueue[0]),
              FightWorld::kChangeDistance + 0.11f);
}

TEST(SquadCombat, TheFirstDancerAloneSwitchesToFinalDanceAndEveryUnitTurnsToYaw180) {
    FightWorld w;
    const auto gun = Weapon(EnumWeaponType::Pistol, 1.f, 100.f, 1.f, 100);
    std::vector<game::CharacterRefs*> units;
    for (float x : {-2.f, 0.f, 2.f}) units.push_back(&w.AddUnit({x, 0.f, 0.f}, gun));
    auto& enemy = w.AddEnemy({0.f, 0.f, -10.f}, battle_test::Idle());
    int finalDance = 0;
    auto sub = w.levels->OnStateChanged.Subscribe(
        [&](game::EnumLevelState s) { finalDance += s == game::EnumLevelState::FinalDance ? 1 : 0; });
    w.Begin();
    w.Step(5);
    // Set just before the enemy falls, so that the turn starts from a known yaw on the far side of
    // 180.
    units[1]->GetObject().SetEuler({0.f, 350.f, 0.f});
    w.enemies->OnHit.Raise(&enemy, 1000.f);
    w.Step();
    EXPECT_EQ(finalDance, 1);
    EXPECT_EQ(w.levels->state, game::EnumLevelState::FinalDance);
    // Ten frames have now passed since the hit. The turn from 350 to 180 is 170 degrees, or 20
    // steps of 8.5, so it is halfway, at 265.
    w.Step(9);
    // From 350 the turn goes down through 270, never across 0.
    EXPECT_NEAR(units[1]->GetObject().Euler().y, 350.f - 8.5f * 10.f, 0.5f);
    w.Step(20);
    for (auto* u : units) {
        EXPECT_TRUE(u->isDancing);
        EXPECT_TRUE(u->animator->GetBool("IsFinalDance"));
        EXPECT_NEAR(u->GetObject().Euler().y, 180.f, 0.5f);
    }
    // Checked again once the three units dance: the later dancers must not raise the state change
    // a second time.
    EXPECT_EQ(finalDance, 1);
}

TEST(SquadCombat, ATier6UnitLeavesItsBikeUnderTheLevelAndDances07ToPlusX) {
    FightWorld w;
    auto& rider = w.AddUnit({1.f, 0.f, 0.f}, Weapon(EnumWeaponType::Pistol, 1.f, 100.f, 1.f, 100), 100.f,
                            game::EnumCharacterType::Tier_6);
    // Taken while the rider still has the bike, since the checks follow the bike after it has
    // left.
    engine::Object* bike = rider.bike.Get();
    auto& enemy = w.AddEnemy({0.f, 0.f, -10.f}, battle_test::Idle());
    w.Begin();
    w.Step();
    const engine::Vec3 before = rider.GetObject().Position();
    const engine::Vec3 bikeAt = bike->Position();
    w.enemies->OnHit.Raise(&enemy, 1000.f);
    w.Step();
    EXPECT_EQ(bike->Parent(), &w.level->GetObject());
    // The bike changes parent but must keep its world position, while the rider alone shifts by
    // 0.7.
    EXPECT_NEAR(glm::length(bike->Position() - bikeAt), 0.f, 1e-4f);
    EXPECT_NEAR(rider.GetObject().Position().x, before.x + 0.7f, 1e-4f);
}

TEST(ShotTrail, FliesFrameCountStepsFromTheFrameItIsMadeAndGoesTheFrameAfter) {
    struct Case {
        int frameCount;
        int framesAlive;  // frames stepped after the trail was made that still show it
    };
    for (const Case c : {Case{0, 0}, Case{3, 2}}) {
        SCOPED_TRACE(c.frameCount);
        FightWorld w({0.f, 0.f, -20.f}, c.frameCount);
        const engine::Vec3 start{0.f, 1.f, 0.f}, end{0.f, 1.f, -6.f};
        engine::Object& trail = w.scene.Instantiate(w.squad->trailPrefab, nullptr, start);
        // The weak handle tells whether the trail still exists; the loop asserts it before
        // touching the trail reference, which would otherwise dangle.
        engine::Weak<engine::Object> alive(&trail);
        trail.GetComponent<game::BulletTrail>()->InitBulletTrail(start, end);
        // With 3 frames the step is -6 / 3 = -2: z is -2 right after InitBulletTrail, then -4 and
        // -6 on the next two frames, and the trail is gone on the third. The check for 0 avoids
        // dividing by zero.
        const float step = c.frameCount ? -6.f / static_cast<float>(c.frameCount) : 0.f;
        if (c.frameCount) EXPECT_NEAR(trail.Position().z, step, 1e-4f);
        for (int f = 1; f <= c.framesAlive; ++f) {
            w.Step();
            ASSERT_TRUE(alive);
            EXPECT_NEAR(trail.Position().z, step * static_cast<float>(f + 1), 1e-4f);
        }
        w.Step();
        EXPECT_FALSE(alive);
    }
}

TEST(SquadCombat, AMeleeFighterPastTheGridsLastPointGoesStraightForItsTarget) {
    for (bool unitSide : {true, false}) {
        SCOPED_TRACE(unitSide ? "unit 24" : "enemy 24");
        FightWorld w;
        const auto club = Weapon(EnumWeaponType::Melee, 1.f, 1.f, 1.f, 100);
        // Adds 24 fighters first, indices 0 to 23, so that the melee fighter added next on the
        // same side gets index 24.
        for (int i = 0; i < 24; ++i) {
            const float x = static_cast<float>(i % 6), z = static_cast<float>(i / 6);
            if (unitSide)
                w.AddUnit({x, 0.f, 10.f + z}, battle_test::Idle());
            else
                w.AddEnemy({x, 0.f, -40.f - z}, battle_test::Idle());
        }
        game::CharacterRefs& unit = unitSide ? w.AddUnit({0.f, 0.f, 20.f}, club)
                                             : w.AddUnit({0.f, 0.f, 20.f}, battle_test::Idle(), 1e6f);
        game::EnemyRefs& enemy = unitSide ? w.AddEnemy({0.f, 0.f, -40.f}, battle_test::Idle())
                                          : w.AddEnemy({0.f, 0.f, -50.f}, club);
        w.Begin();
        const float before =
            engine::math::Distance(unit.GetObject().Position(), enemy.GetObject().Position());
        w.Step(30);
        EXPECT_TRUE(unitSide ? unit.inPreFightPosition : enemy.inPreFightPorition);
        // Asks for more than 2 units of approach: at 0.1 a frame, 30 frames cover about 3, so a
        // fighter held back waiting for a grid point would fail.
        EXPECT_LT(engine::math::Distance(unit.GetObject().Position(), enemy.GetObject().Position()),
                  before - 2.f);
    }
}
