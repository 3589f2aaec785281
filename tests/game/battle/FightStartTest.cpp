// The fight start: the battle grid and the battle trigger through physics.
#include <gtest/gtest.h>

#include "FightWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/FightTriggerCatcher.h"

using battle_test::FightWorld;

// The index runs along x first: column k % 6, row k / 6, each 2 apart. k = 23 is column 5, row 3,
// so it lies at x = 10 + 5 * 2 = 20 and z = -100 + 3 * 2 = -94.
TEST(BattleGrid, SixColumnsFourRowsTwoApartFromTheBattlePlace) {
    FightWorld w({10.f, 0.f, -100.f});
    w.levels->OnLevelLoadedAndInit.Raise();
    const auto& q = w.levels->positionsQueue;
    ASSERT_EQ(q.size(), 24u);
    struct Case {
        int k;
        engine::Vec3 at;
    };
    for (const Case c : {Case{0, {10.f, 0.f, -100.f}}, Case{5, {20.f, 0.f, -100.f}},
                         Case{6, {10.f, 0.f, -98.f}}, Case{23, {20.f, 0.f, -94.f}}}) {
        EXPECT_EQ(q[static_cast<std::size_t>(c.k)], c.at) << c.k;
        // The matrix holds the same places as the queue but is indexed by column first, then row.
        EXPECT_EQ(
            w.levels->positionsMatrix[static_cast<std::size_t>(c.k % 6)][static_cast<std::size_t>(c.k / 6)],
            c.at);
    }
}

// The same walk is made three times: in the lobby, while running and after the win. Only the
// middle one starts fights, so the difference comes from the trigger's blocked state and not from
// the way the units move.
TEST(BattleTrigger, EachUnitEnteringAnArmedTriggerStartsTheFightAgainNoneInTheLobby) {
    FightWorld w;
    w.scene.AddSystem<engine::PhysicsWorld>();
    engine::Object& trigger = w.scene.CreateObject("FightTrigger", &w.level->GetObject());
    trigger.SetPosition({0.f, 1.f, -10.f});
    trigger.AddComponent<engine::BoxCollider>(engine::Vec3(8.f, 2.f, 1.f)).SetTrigger(true);
    auto& catcher = trigger.AddComponent<game::FightTriggerCatcher>();
    std::vector<game::CharacterRefs*> units;
    for (int i = 0; i < 5; ++i) {
        auto& u = w.AddUnit({static_cast<float>(i) - 2.f, 0.f, 0.f}, battle_test::Idle());
        u.GetObject().AddComponent<engine::CapsuleCollider>();
        units.push_back(&u);
    }
    int starts = 0, fightStates = 0;
    auto a = w.fight->OnFightBeginned.Subscribe([&] { ++starts; });
    // Counts each announcement of Fight, also those made when the state is Fight already.
    auto b = w.levels->OnStateChanged.Subscribe(
        [&](game::EnumLevelState s) { fightStates += s == game::EnumLevelState::Fight ? 1 : 0; });
    // Units enter one by one with two frames each, so the entries are separate. Afterwards all go
    // back by 10 along z and two more frames pass, so that the next walk counts as new entries.
    auto walkThrough = [&] {
        for (auto* u : units) {
            const engine::Vec3 p = u->GetObject().Position();
            u->GetObject().SetPosition({p.x, 0.f, -10.f});
            w.Step(2);
        }
        for (auto* u : units)
            u->GetObject().SetPosition(u->GetObject().Position() + engine::Vec3(0.f, 0.f, 10.f));
        w.Step(2);
    };
    walkThrough();  // the lobby: blocked since construction
    EXPECT_EQ(starts, 0);
    w.levels->ChangeState(game::EnumLevelState::Running);
    // An enemy (no CharacterRefs) walking in starts nothing.
    auto& robber = w.AddEnemy({0.f, 0.f, 0.f}, battle_test::Idle());
    // With a collider like the units', the enemy differs from them by its missing CharacterRefs,
    // which is what the zero below is meant to show.
    robber.GetObject().AddComponent<engine::CapsuleCollider>();
    robber.GetObject().SetPosition({0.f, 0.f, -10.f});
    w.Step(2);
    EXPECT_EQ(starts, 0);
    walkThrough();
    // One start per unit, not one per fight: whatever listens to this event has to cope with
    // repeats.
    EXPECT_EQ(starts, 5);
    EXPECT_EQ(fightStates, 5);
    EXPECT_EQ(w.levels->state, game::EnumLevelState::Fight);
    // A finished level blocks the trigger again, so the third walk leaves the count at five.
    w.levels->OnLevelComplete.Raise();
    EXPECT_TRUE(catcher.isTriggerBlocked);
    EXPECT_TRUE(w.log.Contains("BlockTrigger"));
    walkThrough();
    EXPECT_EQ(starts, 5);
}
