// The enemies' side of the fight: the melee place in front of the grid and
// the list index that names it.
#include <gtest/gtest.h>

#include "FightWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/battle/EnemyCollision.h"

using battle_test::FightWorld;
using battle_test::Weapon;
using game::EnumWeaponType;

namespace {
// The grid place with the enemy's list index, moved 2 along -z, to the enemies' side of the grid.
// The grid must be laid first, so call this after Begin().
engine::Vec3 MeleePlace(FightWorld& w, int index) {
    return w.levels->positionsQueue[static_cast<std::size_t>(index)] - engine::Vec3(0.f, 0.f, 2.f);
}
}  // namespace

// Half the change distance is 0.3 * 0.5 = 0.15. The test pins both that the enemy gets that near
// and that it then stops at once, with its running flag off and its body kinematic.
TEST(EnemyCombat, AMeleeEnemyStandsOnceWithinHalfTheChangeDistanceOfItsPlace) {
    FightWorld w;
    // Far off and with a million health, so the one unit outlives the test and the fight goes on.
    w.AddUnit({0.f, 0.f, 30.f}, battle_test::Idle(), 1e6f);
    const auto club = Weapon(EnumWeaponType::Melee, 1.f, 1.f, 1.f, 100);
    // Three enemies before the melee one give it list index 3, which proves that the place follows
    // the index and is not simply the first.
    for (int i = 0; i < 3; ++i) w.AddEnemy({static_cast<float>(i), 0.f, -25.f}, battle_test::Idle());
    auto& melee = w.AddEnemy({0.f, 0.f, -25.f}, club);
    w.Begin();
    const engine::Vec3 place = MeleePlace(w, 3);
    float last = engine::math::Distance(melee.GetObject().Position(), place);
    ASSERT_TRUE(w.StepUntil(
        [&] {
            // Returning before the update leaves the distance from the last frame in which the
            // enemy was still walking.
            if (melee.inPreFightPorition) return true;
            last = engine::math::Distance(melee.GetObject().Position(), place);
            return false;
        },
        600));
    // It stood in the pass after the step that brought it within reach of
    // the place, without another step.
    EXPECT_LE(last, FightWorld::kChangeDistance * 0.5f);
    // The same distance as before it stood: setting the flag and moving do not happen in one pass.
    EXPECT_NEAR(engine::math::Distance(melee.GetObject().Position(), place), last, 1e-5f);
    EXPECT_FALSE(melee.animator->GetBool("IsRunning"));
    EXPECT_TRUE(melee.rigidBody->IsKinematic());
}

// The melee enemy starts with index 1 and walks ten frames towards that place. The defeat of the
// first one moves it up to index 0, so the target has to be read from the list again and not kept
// from the start.
TEST(EnemyCombat, AMeleeEnemyHeadsForThePlaceOfItsNewIndexAfterADefeatBeforeIt) {
    FightWorld w;
    w.AddUnit({0.f, 0.f, 30.f}, battle_test::Idle(), 1e6f);
    auto& first = w.AddEnemy({0.f, 0.f, -25.f}, battle_test::Idle());
    auto& melee = w.AddEnemy({4.f, 0.f, -25.f}, Weapon(EnumWeaponType::Melee, 1.f, 1.f, 1.f, 100));
    w.Begin();
    w.Step(10);
    w.enemies->OnHit.Raise(&first, 1000.f);
    ASSERT_TRUE(w.StepUntil([&] { return melee.inPreFightPorition; }, 600));
    EXPECT_LE(engine::math::Distance(melee.GetObject().Position(), MeleePlace(w, 0)),
              FightWorld::kChangeDistance * 0.5f);
}

TEST(EnemyCombat, NoLivingUnitStopsTheEnemySideAndAWinWritesAttackDisable) {
    FightWorld w;
    auto& unit = w.AddUnit({0.f, 0.f, 0.f}, battle_test::Idle(), 5.f);
    // Both pistols reach the unit from the start, and one shot of 10 is more than its 5 health, so
    // the two fire in the same frame and the second hits a unit already dead.
    w.AddEnemy({0.f, 0.f, -5.f}, Weapon(EnumWeaponType::Pistol, 10.f, 100.f, 0.5f, 100));
    w.AddEnemy({2.f, 0.f, -5.f}, Weapon(EnumWeaponType::Pistol, 10.f, 100.f, 0.5f, 100));
    int deaths = 0;
    auto sub = w.squad->OnDeath.Subscribe([&](engine::Object*) { ++deaths; });
    w.Begin();
    ASSERT_TRUE(w.StepUntil([&] { return !w.enemySide->isAttackActive; }, 200));
    EXPECT_LE(unit.health, 0.f);
    EXPECT_EQ(deaths, 1);  // both shots of the same frame hit, one death
    // Raised by hand in place of a real win; the log line shows that the enemy side heard it.
    w.levels->OnLevelComplete.Raise();
    EXPECT_TRUE(w.log.Contains("AttackDisable"));
}

// The enemy that is hit gets its flag set, while the one that ran into it keeps its own unset. The
// fight is not begun, so the flag can only come from the contact.
TEST(EnemyCombat, ABumpIntoAnotherEnemyEndsThatOnesWalkToItsPlace) {
    FightWorld w;
    w.scene.AddSystem<engine::PhysicsWorld>();
    auto& bumper = w.AddEnemy({0.f, 1.f, -25.f}, battle_test::Idle());
    auto& bumped = w.AddEnemy({0.f, 1.f, -23.f}, battle_test::Idle());
    for (game::EnemyRefs* e : {&bumper, &bumped}) {
        // AddEnemy gives no collider and a kinematic body. A contact needs shapes and moving
        // bodies, and without gravity the two stay at the same height though there is no floor.
        e->GetObject().AddComponent<engine::CapsuleCollider>();
        e->rigidBody->SetKinematic(false);
        e->rigidBody->SetUseGravity(false);
    }
    // Only the bumper carries this component, so it must be the one that marks the other enemy.
    auto& collision = bumper.GetObject().AddComponent<game::EnemyCollision>();
    bumper.rigidBody->SetVelocity({0.f, 0.f, 4.f});
    ASSERT_TRUE(w.StepUntil([&] { return bumped.inPreFightPorition; }, 120));
    EXPECT_FALSE(bumper.inPreFightPorition);
    // It set out at 4 per second; the contact has to take most of that speed away.
    EXPECT_LT(glm::length(collision.rigB->Velocity()), 1.f);
}
