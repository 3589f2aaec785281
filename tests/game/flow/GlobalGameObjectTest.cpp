// Guarded global objects across a scene reload.
#include <gtest/gtest.h>

#include "game/flow/GlobalManagementFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/SaveAndLoadDataFeature.h"
#include "support/GameFixture.h"

using testing_support::GameFixture;

TEST(GlobalGameObject, ReloadKeepsTheFirstCopyAndItsState) {
    GameFixture f;
    game::keys::StoredData.Write(
        f.store,
        R"({"dataVersion":1.0,"trackVolumeInPercent":33.0,"soundsVolumeInPercent":44.0,"completeLevelsCount":0})");
    f.session->Start();
    f.session->Step();
    auto* first = f.Find<game::SaveAndLoadDataFeature>();
    ASSERT_TRUE(first->dataLoaded);
    first->data.trackVolumeInPercent = 12.f;  // live state a reload must not lose
    engine::Weak<game::SaveAndLoadDataFeature> firstRef(first);

    f.Scene().ReloadActiveScene();
    f.session->Step();  // the load happens at the end of this frame
    f.session->Step(2);

    auto all = f.Scene().FindObjectsOfType<game::SaveAndLoadDataFeature>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0], firstRef.Get());
    EXPECT_FLOAT_EQ(all[0]->data.trackVolumeInPercent, 12.f);
    EXPECT_EQ(f.Scene().FindObjectsOfType<game::GlobalManagementFeature>().size(), 1u);
    // The rebuilt level flow found the surviving container.
    auto* levels = f.Find<game::LevelsFeature>();
    EXPECT_EQ(levels->_saveAndLoadData.Get(), firstRef.Get());
    EXPECT_EQ(levels->state, game::EnumLevelState::Lobby);
}
