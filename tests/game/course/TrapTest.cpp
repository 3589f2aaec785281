// Traps in the shipped game: who a touch catches and when, a unit swept by a
// spinning blade caught once, and the sensors that follow their parts.
#include <gtest/gtest.h>

#include <map>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/course/TrappsCollisionTriggerCatcher.h"
#include "game/course/TrapsFeature.h"
#include "game/flow/LevelRefs.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/CharactersFeature.h"
#include "support/GameFixture.h"
#include "support/TestWorld.h"

namespace {
using game::EnumLevelState;
using testing_support::GameFixture;

// The first level in the lobby with three Tier_1 units.
void FirstLevel(GameFixture& g) {
    // The keys must be in the store before Start, because the session builds its level and squad
    // from them. Three characters with index 0 give three Tier_1 units, and tests here count down
    // from that three.
    game::keys::CompleteLevels.Write(g.store, 0);
    game::keys::GameSaved.Write(g.store, -1);
    game::keys::CharactersCount.Write(g.store, 3);
    for (int i = 0; i < 3; ++i) game::keys::CharactersIndex.Write(g.store, i, 0);
    g.session->Start();
    // Five frames let the level and its squad come up. The callers use currentLevel, traps.at(0)
    // and characters.at(0) right after this.
    g.session->Step(5);
}

// Call it after FirstLevel, since currentLevel is dereferenced without a check and at(0) throws on
// a level with no traps.
game::TrappsCollisionTriggerCatcher* FirstSensor(GameFixture& g) {
    const auto* levels = g.Find<game::LevelsFeature>();
    game::TrapRefs* trap = levels->currentLevel->traps.at(0).Get();
    return trap->GetObject().GetComponentInChildren<game::TrappsCollisionTriggerCatcher>();
}

enum class Toucher { UnitVolume, UnitLimb };
enum class Contact { Trigger, Collision };

// The caught flag drives every check in the test body: the event, the log, the collider, the
// animator, the roster and the bones all flip together with it.
struct TouchCase {
    const char* name;
    EnumLevelState state;
    Toucher toucher;
    Contact contact;
    bool caught;
};

class TrapTouch : public ::testing::TestWithParam<TouchCase> {};

// The sensor's callbacks are called by hand, so the outcome depends on the level state and the
// collider passed in, not on where the bodies stand.
TEST_P(TrapTouch, CatchesAUnitOnlyOnTheRun) {
    const TouchCase& c = GetParam();
    GameFixture g;
    FirstLevel(g);
    auto* levels = g.Find<game::LevelsFeature>();
    auto* squad = g.Find<game::CharactersFeature>();
    levels->ChangeState(c.state);
    g.session->Step();
    // The pointer is taken before the touch because a caught unit leaves the roster. Afterwards
    // at(0) would be a different unit.
    game::CharacterRefs* unit = squad->characters.at(0).Get();
    engine::Collider* volume = unit->GetObject().GetComponent<engine::Collider>();
    // The volume is the collider on the unit's own object, while the limbs are listed in
    // unit->colliders. A limb must not catch even during the run.
    engine::Collider* touching = c.toucher == Toucher::UnitVolume ? volume : unit->colliders.at(0).Get();
    ASSERT_TRUE(volume && touching);
    int raised = 0;
    auto sub =
        g.Find<game::TrapsFeature>()->OnCharacterInTrap.Subscribe([&](game::CharacterRefs* u, bool flag) {
            EXPECT_EQ(u, unit);
            EXPECT_TRUE(flag);
            ++raised;
        });
    game::TrappsCollisionTriggerCatcher* sensor = FirstSensor(g);
    if (c.contact == Contact::Trigger) {
        sensor->OnTriggerEnter(*touching);
    } else {
        engine::Collision hit;
        hit.collider = touching;
        hit.object = &touching->GetObject();
        sensor->OnCollisionEnter(hit);
    }
    // No frame is stepped between the touch and these checks, so the event, the log line, the limp
    // body and the removal from the roster must all happen inside the sensor's callback.
    EXPECT_EQ(raised, c.caught ? 1 : 0);
    EXPECT_EQ(g.log.Count("UseTrapDamage!"), c.caught ? 1 : 0);
    EXPECT_EQ(g.log.Count("UseTrapDamage!cop_tier1"), c.caught ? 1 : 0);
    EXPECT_EQ(volume->IsEnabled(), !c.caught);
    EXPECT_EQ(unit->animator->IsEnabled(), !c.caught);
    EXPECT_EQ(squad->characters.size(), c.caught ? 2u : 3u);
    // Caught: limp at once, every bone dynamic under gravity.
    for (const auto& b : unit->rigidBodies) {
        // A standing unit has kinematic bones without gravity and an enabled animator. A catch
        // turns all three round, and the bone's name in the message tells which one was left
        // behind.
        EXPECT_EQ(b->IsKinematic(), !c.caught) << b->GetObject().Name();
        EXPECT_EQ(b->UseGravity(), c.caught) << b->GetObject().Name();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, TrapTouch,
    ::testing::Values(
        TouchCase{"RunningTrigger", EnumLevelState::Running, Toucher::UnitVolume, Contact::Trigger, true},
        TouchCase{"RunningCollision", EnumLevelState::Running, Toucher::UnitVolume, Contact::Collision, true},
        TouchCase{"Lobby", EnumLevelState::Lobby, Toucher::UnitVolume, Contact::Trigger, false},
        TouchCase{"Fight", EnumLevelState::Fight, Toucher::UnitVolume, Contact::Trigger, false},
        TouchCase{"RunningByALimb", EnumLevelState::Running, Toucher::UnitLimb, Contact::Trigger, false}),
    [](const ::testing::TestParamInfo<TouchCase>& info) { return std::string(info.param.name); });

TEST(TrapSweep, TheSpinnersBladeCatchesEachUnitInItsCircleOnce) {
    GameFixture g;
    FirstLevel(g);
    auto* levels = g.Find<game::LevelsFeature>();
    levels->ChangeState(EnumLevelState::Running);
    g.session->Step();
    const game::TrapRefs* trap = levels->currentLevel->traps.at(0).Get();
    // The blade is moved by this animator. If it stood still, the sweep below would say nothing
    // about repeated touches.
    ASSERT_TRUE(trap->animator->IsEnabled());
    std::map<game::CharacterRefs*, int> caught;
    auto sub = g.Find<game::TrapsFeature>()->OnCharacterInTrap.Subscribe(
        [&](game::CharacterRefs* u, bool) { ++caught[u]; });
    // The squad parent set so that the row of three stands across the
    // spinner's centre line: two units inside the blade's circle.
    auto* squad = g.Find<game::CharactersFeature>();
    const engine::Vec3 at = trap->GetObject().Position();
    engine::Object* parent = levels->currentLevel->charactersParent.Get();
    // The offset of the middle unit from the parent is measured first, so that moving the parent
    // can put that unit at a chosen spot.
    const engine::Vec3 unitOffset = squad->characters.at(1)->GetObject().Position() - parent->Position();
    // The sum comes to the trap's position minus the offset plus 1.5 on x, which leaves the middle
    // unit 1.5 to the side of the trap. With the trap at x 10, the parent at 2 and the unit at 3,
    // the parent goes to 10.5 and the unit to 11.5.
    parent->SetPosition(parent->Position() + (at - parent->Position() - unitOffset) +
                        engine::Vec3(1.5f, 0.f, 0.f));
    g.session->Step(4 * 60);  // several turns of the blade
    // Without this check the loop below would pass on an empty map, with no unit caught at all.
    EXPECT_FALSE(caught.empty());
    for (const auto& [unit, times] : caught) EXPECT_EQ(times, 1);
    // The log is compared with the number of different units, so damage applied twice shows up
    // even if the event were raised once.
    EXPECT_EQ(g.log.Count("UseTrapDamage!"), static_cast<int>(caught.size()));
}

struct FollowCase {
    const char* name;
    bool withBody;
};

class SensorFollow : public ::testing::TestWithParam<FollowCase> {};

TEST_P(SensorFollow, ABodiedSensorTracksItsPartAndABodilessOneKeepsStill) {
    testing_support::TestWorld w;
    w.scene.AddSystem<engine::PhysicsWorld>();
    engine::Object& part = w.scene.CreateObject("Part");
    engine::Object& sensorObject = w.scene.CreateObject("Sensor");
    sensorObject.AddComponent<engine::BoxCollider>(engine::Vec3(0.5f)).SetTrigger(true);
    auto& sensor = sensorObject.AddComponent<game::TrappsCollisionTriggerCatcher>();
    sensor.parent = &part;
    // The body is kinematic so that gravity cannot pull the sensor away from its part. The other
    // case leaves sensor.rigidBody unset, and that is the difference under test.
    if (GetParam().withBody) {
        auto& body = sensorObject.AddComponent<engine::RigidBody>();
        body.SetKinematic(true);
        sensor.rigidBody = &body;
    }
    w.Step();
    const engine::Vec3 goal(1.f, 0.5f, -3.f);
    const engine::Quat turn = engine::math::Euler(0.f, 90.f, 0.f);
    part.SetPosition(goal);
    part.SetRotation(turn);
    w.Step(3);
    if (GetParam().withBody) {
        EXPECT_NEAR(glm::distance(sensorObject.Position(), goal), 0.f, 1e-3f);
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(sensorObject.Rotation(), turn)), 1.f, 1e-3f);
    } else {
        // The sensor was created at the origin and must still be there, although its parent field
        // points at a part that has moved away.
        EXPECT_NEAR(glm::distance(sensorObject.Position(), engine::Vec3(0.f)), 0.f, 1e-6f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sensors, SensorFollow,
                         ::testing::Values(FollowCase{"WithBody", true}, FollowCase{"WithoutBody", false}),
                         [](const ::testing::TestParamInfo<FollowCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
