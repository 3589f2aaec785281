// Defeats and deaths: the defeat routine's timeline and the one death per
// fighter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FightWorld.h"
#include "engine/input/Input.h"

using battle_test::FightWorld;

namespace {
// One entry of the event tape: what happened and the scene time in seconds.
struct Timed {
    std::string what;
    double at;
};
}  // namespace

// Each defeated enemy's object goes 2 s after its own hit, at 2.0 and 3.5 s. "dead" comes as soon
// as the list is empty, at 1.5 s. "destroyed" comes at 2.0 s, when the first routine ends and
// finds the list empty, though the second enemy's object is still there.
TEST(EnemyDefeat, TwoEnemiesDefeatedAt0And15SecondsGiveTheEventsAtTheirTimes) {
    FightWorld w;
    auto& e1 = w.AddEnemy({0.f, 0.f, -25.f}, battle_test::Idle());
    auto& e2 = w.AddEnemy({2.f, 0.f, -25.f}, battle_test::Idle());
    // Weak handles turn empty when the object is destroyed, so the loop below can watch for that
    // moment without touching a dead reference.
    engine::Weak<engine::Object> o1(&e1.GetObject()), o2(&e2.GetObject());
    std::vector<Timed> tape;
    auto a = w.enemies->AllEnemiesIsDead.Subscribe([&] { tape.push_back({"dead", w.Now()}); });
    auto b = w.enemies->OnArrest.Subscribe([&](game::EnemyRefs* e) {
        tape.push_back({"arrest " + e->GetObject().Name(), w.Now()});
    });
    auto c = w.enemies->AllEnemiesIsDestroyed.Subscribe([&] { tape.push_back({"destroyed", w.Now()}); });
    const double t0 = w.Now();
    // 100 damage against the default health of 50 defeats at once. The enemy leaves the list in
    // the same call, while its object stays for the routine.
    w.enemies->OnHit.Raise(&e1, 100.f);
    EXPECT_TRUE(e1.isArrested);
    EXPECT_EQ(w.enemies->enemies->size(), 1u);
    w.Step(90);  // 1.5 s
    w.enemies->OnHit.Raise(&e2, 100.f);
    EXPECT_TRUE(w.enemies->enemies->empty());
    double gone1 = -1, gone2 = -1;
    // 200 frames are about 3.3 s on top of the first 1.5 s, which takes the test past the last
    // removal at 3.5 s.
    for (int f = 0; f < 200; ++f) {
        w.Step();
        if (!o1 && gone1 < 0) gone1 = w.Now();
        if (!o2 && gone2 < 0) gone2 = w.Now();
    }
    ASSERT_EQ(tape.size(), 4u);
    EXPECT_EQ(tape[0].what, "arrest e0");
    EXPECT_NEAR(tape[0].at, t0, 1e-6);
    // Both entries belong to the second hit: the all-dead event is raised before that enemy's own
    // arrest, and this order is pinned here.
    EXPECT_EQ(tape[1].what, "dead");
    EXPECT_EQ(tape[2].what, "arrest e1");
    EXPECT_NEAR(tape[1].at, t0 + 1.5, 1e-4);
    EXPECT_EQ(tape[3].what, "destroyed");
    // A timer ends on a whole frame, so one step of lateness is allowed.
    EXPECT_NEAR(tape[3].at, t0 + 2.0, FightWorld::kStep + 1e-4);
    EXPECT_NEAR(gone1, t0 + 2.0, FightWorld::kStep + 1e-4);
    EXPECT_NEAR(gone2, t0 + 3.5, FightWorld::kStep + 1e-4);
    EXPECT_TRUE(w.enemies->complete);
}

// Both fighters have 10 health and take 20 twice with no step in between. The second hit finds
// each one already dead and must not count again. The unit is Tier_3, just high enough for the
// world's savedTier of 3, so one save entry is expected.
TEST(Deaths, TwoHitsInOneFrameKillOnceWithOneSaveEntryAndOneReward) {
    FightWorld w;
    auto& unit = w.AddUnit({0.f, 0.f, 0.f}, battle_test::Idle(), 10.f, game::EnumCharacterType::Tier_3);
    auto& enemy = w.AddEnemy({0.f, 0.f, -5.f}, battle_test::Idle(), 10.f);
    int deaths = 0, squadDead = 0, arrests = 0, rewards = 0;
    auto a = w.squad->OnDeath.Subscribe([&](engine::Object*) { ++deaths; });
    auto b = w.squad->AllCharactersIsDead.Subscribe([&] { ++squadDead; });
    auto c = w.enemies->OnArrest.Subscribe([&](game::EnemyRefs*) { ++arrests; });
    auto d = w.enemies->AllEnemiesIsDead.Subscribe([&] { ++rewards; });
    for (int i = 0; i < 2; ++i) {
        w.squad->OnHit.Raise(&unit, 20.f);
        w.enemies->OnHit.Raise(&enemy, 20.f);
    }
    w.Step();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(squadDead, 1);
    EXPECT_EQ(w.squad->charactersForSave.size(), 1u);
    EXPECT_TRUE(w.squad->characters.empty());
    EXPECT_EQ(unit.GetObject().Parent(), &w.level->GetObject());  // kept lying in the level
    EXPECT_EQ(arrests, 1);
    EXPECT_EQ(rewards, 1);
}

TEST(Deaths, DeadUnitsBelowTheSavedTierAreDroppedAndTheOthersKept) {
    struct Case {
        game::EnumCharacterType tier;
        std::size_t kept;
    };
    for (const Case c :
         {Case{game::EnumCharacterType::Tier_2, 0}, Case{game::EnumCharacterType::Tier_3, 1}}) {
        FightWorld w;  // savedTier 3
        auto& unit = w.AddUnit({0.f, 0.f, 0.f}, battle_test::Idle(), 10.f, c.tier);
        // A second unit stays alive, so the squad list must end at one whatever the tier of the
        // dead one.
        w.AddUnit({1.f, 0.f, 0.f}, battle_test::Idle(), 10.f);
        // 10 - 4 - 4 - 2 leaves exactly 0, which already counts as dead.
        for (float damage : {4.f, 4.f, 2.f}) w.squad->OnHit.Raise(&unit, damage);  // exactly 0
        EXPECT_EQ(w.squad->charactersForSave.size(), c.kept);
        EXPECT_EQ(w.squad->characters.size(), 1u);
    }
}

// The units have 100 and 60 health, so the limit itself is included. This path skips what a death
// by hits does: no all-dead event and no save entry.
TEST(Deaths, TheSpaceKeyDestroysEveryUnitAtMost100WithoutTheAllDeadEvent) {
    FightWorld w;
    w.scene.AddSystem<engine::Input>();
    w.AddUnit({0.f, 0.f, 0.f}, battle_test::Idle(), 100.f);
    w.AddUnit({1.f, 0.f, 0.f}, battle_test::Idle(), 60.f);
    int squadDead = 0;
    auto b = w.squad->AllCharactersIsDead.Subscribe([&] { ++squadDead; });
    // Fed before the step, so that the frame which follows sees the key go down.
    w.scene.GetSystem<engine::Input>()->FeedKeyDown("space");
    w.Step();
    EXPECT_TRUE(w.squad->characters.empty());
    EXPECT_EQ(squadDead, 0);
    EXPECT_TRUE(w.squad->charactersForSave.empty());
}
