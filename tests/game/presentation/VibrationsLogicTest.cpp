// The haptics switch: stored state, colours and visibility by level state.
#include <gtest/gtest.h>

#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/presentation/VibrationsFeature.h"
#include "game/presentation/VibrationsLogic.h"
#include "support/TestWorld.h"

using game::EnumLevelState;

namespace {
// Sets up the vibration button with the level flow, the feature and its logic, then checks the
// switch through presses, restarts and level states. The button object is handed to the feature
// before the build ends, and a store passed in replaces the scene's own before the build starts,
// so the saved state is there from the beginning. Whether the switch looks on is judged by the
// image's colour alone.
struct SwitchWorld : testing_support::TestWorld {
    explicit SwitchWorld(engine::KeyValueStore* persistent = nullptr) {
        if (persistent) scene.SetStore(*persistent);
        scene.BeginBuild();
        engine::Object& ui = scene.CreateObject("Ui");
        engine::Object& btn = ui.AddChild("VibrationsBtn");
        button = &btn.AddComponent<engine::UIButton>();
        image = &btn.AddComponent<engine::UIImage>();
        engine::Object& root = scene.CreateObject("Presentation");
        levels = &root.AddComponent<game::LevelsFeature>();
        feature = &root.AddComponent<game::VibrationsFeature>();
        feature->vibrationsBtn = &btn;
        logic = &root.AddComponent<game::VibrationsLogic>();
        scene.EndBuild();
    }
    // Any colour other than the active one counts as off.
    bool Active() const { return image->colour == feature->vibrationsBtnActiveColor; }
    engine::UIButton* button;
    engine::UIImage* image;
    game::LevelsFeature* levels;
    game::VibrationsFeature* feature;
    game::VibrationsLogic* logic;
};
}  // namespace

TEST(VibrationsSwitch, PressesFlipTheStoredStateAndTheColour) {
    // Declared outside both scopes so that it outlives the first world; the second world then
    // starts from what the first one wrote, which stands for a restart.
    engine::MemoryStore store;
    {
        SwitchWorld w(&store);
        EXPECT_TRUE(w.logic->isEnable) << "first start: on";
        EXPECT_TRUE(w.Active());
        ASSERT_TRUE(w.button->Click());
        EXPECT_FALSE(w.logic->isEnable);
        EXPECT_FALSE(w.Active());
        // Off is stored as -1 and on as 0, so the number must not be read as a plain truth value.
        EXPECT_EQ(game::keys::VibrationsSettings.Read(store), -1);
    }
    {
        SwitchWorld w(&store);
        EXPECT_FALSE(w.logic->isEnable) << "off survives a restart";
        EXPECT_FALSE(w.Active());
        // One press from the restored off state must lead to on, which shows that the press flips
        // the loaded state and not a default.
        w.button->Click();
        EXPECT_TRUE(w.logic->isEnable);
        EXPECT_TRUE(w.Active());
        EXPECT_EQ(game::keys::VibrationsSettings.Read(store), 0);
    }
}

TEST(VibrationsSwitch, VisibleExactlyInLobbyAlsoWhileTheLogicIsDisabled) {
    SwitchWorld w;
    engine::Object& btn = w.button->GetObject();
    // Lobby stands at both ends so that showing the button again is checked, not just hiding it.
    const std::pair<EnumLevelState, bool> steps[] = {
        {EnumLevelState::Lobby, true},        {EnumLevelState::Running, false},
        {EnumLevelState::Fight, false},       {EnumLevelState::LevelComplete, false},
        {EnumLevelState::LevelFailed, false}, {EnumLevelState::Lobby, true},
    };
    for (const auto& [state, visible] : steps) {
        w.levels->ChangeState(state);
        EXPECT_EQ(btn.ActiveSelf(), visible) << static_cast<int>(state);
    }
    w.logic->SetEnabled(false);
    // The button is hidden although the logic is disabled, so hiding it must not depend on the
    // logic being enabled.
    w.levels->ChangeState(EnumLevelState::Running);
    EXPECT_FALSE(btn.ActiveSelf());
    w.logic->SetEnabled(true);
    w.levels->ChangeState(EnumLevelState::Lobby);
    EXPECT_TRUE(btn.ActiveSelf());
}
