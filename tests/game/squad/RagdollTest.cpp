// Ragdolls in the shipped game: what the fill collects, what the switch sets,
// a death and a trap catch going limp, and the arrest's order and push.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UISystem.h"
#include "game/battle/EnemyFeature.h"
#include "game/battle/EnemyRefs.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/presentation/VibrationsFeature.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/CharactersFeature.h"
#include "game/squad/EnemyRagdollEnablerLogic.h"
#include "game/squad/RagdollEnablerLogic.h"
#include "support/GameFixture.h"

namespace {
using testing_support::GameFixture;

// Seeds a saved squad of three units, all with index 0, and no completed levels, then starts the
// session. The keys must be written before Start, because the level flow builds the squad from the
// store; the five frames give the level and its units time to stand before a test looks them up.
void FirstLevel(GameFixture& g) {
    game::keys::CompleteLevels.Write(g.store, 0);
    game::keys::GameSaved.Write(g.store, -1);
    game::keys::CharactersCount.Write(g.store, 3);
    for (int i = 0; i < 3; ++i) game::keys::CharactersIndex.Write(g.store, i, 0);
    g.session->Start();
    g.session->Step(5);
}

// Works for squad units and enemies alike, since both carry the same two lists. An empty list
// passes for either value of `on`, so callers that need real bones must check for them separately;
// a null entry fails for both values.
template <class Refs>
bool AllBones(const Refs& refs, bool on) {
    const bool colliders = std::all_of(refs.colliders.begin(), refs.colliders.end(),
                                       [&](const auto& c) { return c && c->IsEnabled() == on; });
    const bool bodies = std::all_of(refs.rigidBodies.begin(), refs.rigidBodies.end(), [&](const auto& b) {
        // Gravity and kinematic have to be opposite. A body with only one of the two switched
        // counts as neither on nor off, so a half-done switch fails either way.
        return b && b->UseGravity() == on && b->IsKinematic() == !on;
    });
    return colliders && bodies;
}

TEST(Ragdoll, ABodyAtTheLevelsStartIsCollectedAndOffWithItsRootUntouched) {
    GameFixture g;
    FirstLevel(g);
    game::CharacterRefs* unit = g.Find<game::CharactersFeature>()->characters.at(0).Get();
    const auto* enemies = g.Find<game::EnemyFeature>()->enemies.get();
    // Without this guard AllBones would pass on a unit whose lists were never filled.
    ASSERT_FALSE(unit->rigidBodies.empty());
    EXPECT_EQ(unit->colliders.size(), unit->rigidBodies.size());
    EXPECT_TRUE(AllBones(*unit, false));
    // The root's own collider stays on while the bone colliders are off, so it must not be in the
    // list that the switch walks.
    EXPECT_TRUE(unit->GetObject().GetComponent<engine::Collider>()->IsEnabled());
    for (const auto& c : unit->colliders) EXPECT_NE(&c->GetObject(), &unit->GetObject());
    for (const auto& e : *enemies) {
        ASSERT_FALSE(e->rigidBodies.empty());
        EXPECT_TRUE(AllBones(*e, false));
        EXPECT_TRUE(e->animator->IsEnabled());
    }
}

struct FillCase {
    const char* name;
    // When set, one limb is inactive before the refill, and each list must come out one entry
    // shorter.
    bool deactivateALimb;
};

class RagdollFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(RagdollFill, FillingAgainReplacesTheListsAndSkipsInactiveLimbs) {
    GameFixture g;
    FirstLevel(g);
    auto* squad = g.Find<game::CharactersFeature>();
    game::CharacterRefs* unit = squad->characters.at(0).Get();
    // Taken before any limb is switched off, so these are the full counts from the fill at the
    // level's start.
    const std::size_t bodies = unit->rigidBodies.size(), colliders = unit->colliders.size();
    // A leaf matters here: deactivating a limb with children would take their bodies out as well,
    // and the lists would shrink by more than one.
    engine::Object* limb = &unit->rigidBodies.back()->GetObject();  // a leaf of the skeleton
    if (GetParam().deactivateALimb) limb->SetActive(false);
    auto* ragdolls = g.Find<game::RagdollEnablerLogic>();
    // Called twice on lists that are already filled, so a fill that appended instead of replacing
    // would show up as a multiple of the starting count.
    ragdolls->FillRagdollComponentsIntoCharRefs(squad->characters);
    ragdolls->FillRagdollComponentsIntoCharRefs(squad->characters);
    const std::size_t less = GetParam().deactivateALimb ? 1 : 0;
    EXPECT_EQ(unit->rigidBodies.size(), bodies - less);
    EXPECT_EQ(unit->colliders.size(), colliders - less);
    if (less)
        for (const auto& b : unit->rigidBodies) EXPECT_NE(&b->GetObject(), limb);
}

INSTANTIATE_TEST_SUITE_P(Shipped, RagdollFill,
                         ::testing::Values(FillCase{"Twice", false},
                                           FillCase{"TwiceWithALimbInactive", true}),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Ragdoll, ADeadUnitGoesLimpFromItsPoseWithNoPush) {
    GameFixture g;
    FirstLevel(g);
    auto* squad = g.Find<game::CharactersFeature>();
    game::CharacterRefs* unit = squad->characters.at(0).Get();
    // The event carries the unit's root object, not its refs. No frame is stepped afterwards, so
    // the limp state must be set within the raise, and gravity has had no time to add speed before
    // the velocities are compared with exactly zero.
    squad->OnDeath.Raise(&unit->GetObject());
    EXPECT_TRUE(AllBones(*unit, true));
    for (const auto& b : unit->rigidBodies)
        EXPECT_EQ(b->Velocity(), engine::Vec3(0.f)) << b->GetObject().Name();
    // The other unit is untouched.
    EXPECT_TRUE(AllBones(*squad->characters.at(1), false));
}

struct ArrestCase {
    const char* name;
    // When false, the body list is emptied before the arrest, which must then still complete
    // without anything to push.
    bool withBones;
};

class RagdollArrest : public ::testing::TestWithParam<ArrestCase> {};

TEST_P(RagdollArrest, GoesLimpWithAPuffThenLosesItsVolumeAndAnimationAndIsPushedUp) {
    GameFixture g;
    FirstLevel(g);
    game::EnemyRefs* enemy = g.Find<game::EnemyFeature>()->enemies->at(0).Get();
    if (!GetParam().withBones) enemy->rigidBodies.clear();
    engine::Collider* volume = enemy->GetObject().GetComponent<engine::Collider>();
    // Calling front() on the emptied list would be undefined, so the case without bones keeps a
    // null pointer, which also ends the test early below.
    engine::RigidBody* first = GetParam().withBones ? enemy->rigidBodies.front().Get() : nullptr;
    int puffs = 0;
    // The puff comes after the limbs go limp and before the volume goes off.
    auto sub = g.Find<game::VibrationsFeature>()->OnVibrate.Subscribe([&](engine::HapticKind) {
        ++puffs;
        // With the body list emptied, this checks the bone colliders alone.
        EXPECT_TRUE(AllBones(*enemy, true));
        EXPECT_TRUE(volume->IsEnabled());
        EXPECT_TRUE(enemy->animator->IsEnabled());
    });
    g.Find<game::EnemyRagdollEnablerLogic>()->RagdollsArrestEnable(enemy);
    // Also proves that the checks inside the handler ran, and that they ran during the call, as no
    // frame is stepped.
    EXPECT_EQ(puffs, 1);
    EXPECT_FALSE(volume->IsEnabled());
    EXPECT_FALSE(enemy->animator->IsEnabled());
    // This is the enemy's single `rigidBody`, separate from the bone list, so it is released even
    // when there are no bones.
    EXPECT_FALSE(enemy->rigidBody->IsKinematic());
    EXPECT_TRUE(enemy->rigidBody->UseGravity());
    if (!first) return;
    // An impulse of 10 straight up on the first bone body.
    const float expected = game::EnemyRagdollEnablerLogic::kArrestImpulse.y / first->Mass();
    // Impulse divided by mass is the change in speed: a body of mass 2 would leave at 5. Reading
    // it before any step keeps gravity and joints out of the result.
    EXPECT_NEAR(first->Velocity().y, expected, 1e-3f);
    EXPECT_NEAR(first->Velocity().x, 0.f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, RagdollArrest,
                         ::testing::Values(ArrestCase{"WithBones", true},
                                           ArrestCase{"WithNoBoneBody", false}),
                         [](const ::testing::TestParamInfo<ArrestCase>& info) {
                             return std::string(info.param.name);
                         });

// The first level run held from PLAY through the fight: every body that fell
// (the dead, the arrested) lies still well before the result panel is gone.
// Under these seeds a limb used to rock against a joint's limit for 20 s and
// more, twitching on screen and keeping its ragdoll awake.
class FallenBodies : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(FallenBodies, ComeToRestAfterTheFight) {
    app::SessionConfig config;
    config.seed = GetParam();
    GameFixture g(testing_support::ShippedAssets(), config);
    g.session->Start();
    g.session->Step(5);
    ASSERT_TRUE(engine::UISystem::ClickByName(g.Scene(), "PlayButton"));
    // The scripted start takes 50 frames and clears the running flags when it ends, so the key
    // goes down one frame after that.
    g.session->Step(51);
    // The key is never released, so the squad keeps running for as long as the run allows.
    g.Scene().GetSystem<engine::Input>()->FeedKeyDown("up");
    // At 60 frames a second this is a little under 27 seconds.
    g.session->Step(1600);
    int fallen = 0;
    std::string awake;
    for (engine::RigidBody* body : g.Scene().FindObjectsOfType<engine::RigidBody>()) {
        // Keeps just the bodies that have gravity and are not kinematic, the same pair of flags
        // AllBones reads as "on"; bones still driven by animation are skipped.
        if (body->IsKinematic() || !body->UseGravity()) continue;
        ++fallen;
        // Names are gathered instead of failing at the first one, so a failure lists every body
        // still awake.
        if (!body->IsSleeping()) awake += " " + body->GetObject().Name();
    }
    EXPECT_GT(fallen, 0) << "nobody fell: the run no longer reaches the fight";
    EXPECT_EQ(awake, "") << "still moving";
}

INSTANTIATE_TEST_SUITE_P(Seeds, FallenBodies, ::testing::Values(1u, 4u, 8u));

}  // namespace
