// Two game worlds in one process keep their class-level state apart: a bonus
// gathered in one adds units there only, and each world reaches its own
// effects and settings instances.
#include <gtest/gtest.h>

#include "game/course/BonusRefs.h"
#include "game/course/TrappsCollisionTriggerCatcher.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/_GameSettings.h"
#include "game/presentation/EffectsFeature.h"
#include "game/squad/CharactersFeature.h"
#include "support/GameFixture.h"

using game::EnumLevelState;
using testing_support::GameFixture;

namespace {
// The run is entered by changing the state directly, without any player input. The last step gives
// the features a frame in the running state before a test looks at them.
void ReachRun(GameFixture& f) {
    f.session->Start();
    f.session->Step(3);
    ASSERT_EQ(f.Find<game::LevelsFeature>()->state, EnumLevelState::Lobby);
    f.Find<game::LevelsFeature>()->ChangeState(EnumLevelState::Running);
    f.session->Step();
}
}  // namespace

TEST(TwoWorlds, ClassLevelEventsAndInstancesBelongToTheirOwnWorld) {
    GameFixture a, b;
    ReachRun(a);
    ReachRun(b);
    // These are references to the live lists, so the sizes read after the bonus are the current
    // ones. The sizes to compare with have to be copied out before.
    auto& squadA = a.Find<game::CharactersFeature>()->characters;
    auto& squadB = b.Find<game::CharactersFeature>()->characters;
    const std::size_t before = squadB.size();
    // The first unit of this squad is passed as the gatherer below, so the list must not be empty.
    ASSERT_FALSE(squadA.empty());

    // The handlers in the second world only count. Any call means that an event raised for the
    // first scene reached the other one.
    int heardInB = 0;
    auto bonusInB =
        game::BonusRefs::GatherBonus(b.Scene()).Subscribe([&](int, engine::Object*) { ++heardInB; });
    int trapsInB = 0;
    auto trapInB = game::TrappsCollisionTriggerCatcher::OnTriggerEnterEvent(b.Scene()).Subscribe(
        [&](engine::Collider*, game::TrapRefs*) { ++trapsInB; });

    const std::size_t sizeA = squadA.size();
    // The scene passed in selects which world's event is raised. A bonus of 2 has to add two units
    // during the call itself, as no frame is stepped before the sizes are checked.
    game::BonusRefs::GatherBonus(a.Scene()).Raise(2, &squadA.front()->GetObject());
    // Both arguments are null; the counting handler in the other world reads neither of them.
    game::TrappsCollisionTriggerCatcher::OnTriggerEnterEvent(a.Scene()).Raise(nullptr, nullptr);

    EXPECT_EQ(squadA.size(), sizeA + 2) << "the world that gathered the bonus gets its units";
    EXPECT_EQ(squadB.size(), before) << "the other world's squad is untouched";
    EXPECT_EQ(heardInB, 0);
    EXPECT_EQ(trapsInB, 0);

    auto* effectsA = game::EffectsFeature::instance(a.Scene());
    auto* effectsB = game::EffectsFeature::instance(b.Scene());
    ASSERT_NE(effectsA, nullptr);
    ASSERT_NE(effectsB, nullptr);
    // Being non-null is not enough, since both calls could return one shared object. Each instance
    // must belong to the scene it was asked for.
    EXPECT_EQ(&effectsA->GetScene(), &a.Scene());
    EXPECT_EQ(&effectsB->GetScene(), &b.Scene());
    ASSERT_NE(game::_GameSettings::instance(a.Scene()), nullptr);
    EXPECT_EQ(&game::_GameSettings::instance(a.Scene())->GetScene(), &a.Scene());
    EXPECT_EQ(&game::_GameSettings::instance(b.Scene())->GetScene(), &b.Scene());
}

TEST(TwoWorlds, AnInstanceReadsAsAbsentOnceItsObjectIsGoneAndSurvivesAReload) {
    GameFixture f;
    ReachRun(f);
    auto* effects = game::EffectsFeature::instance(f.Scene());
    ASSERT_NE(effects, nullptr);
    // Asked before the reload, because the object may be gone afterwards. From then on the old
    // pointer is only compared, and only if the object survives.
    const bool survives = effects->GetObject().SurvivesSceneLoad();

    f.Scene().ReloadActiveScene();
    // The first step ends with the scene load, the second is the first frame of the rebuilt scene.
    f.session->Step(2);
    auto* afterReload = game::EffectsFeature::instance(f.Scene());
    ASSERT_NE(afterReload, nullptr) << "the reloaded scene's (or the surviving) instance is reachable";
    if (survives) {
        EXPECT_EQ(afterReload, effects);
    }

    // After this step the pointer is no longer valid, so the instance is looked up again through
    // the scene. The lookup must give null rather than the destroyed object.
    f.Scene().Destroy(afterReload->GetObject());
    f.session->Step();
    EXPECT_EQ(game::EffectsFeature::instance(f.Scene()), nullptr);
}
