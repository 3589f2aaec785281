// The play button: the run starts outside LevelComplete, the start is
// announced in every state, and the press handler follows the feature's
// enabled state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/UIButton.h"
#include "game/economy/PlayLevelButtonFeature.h"
#include "game/flow/LevelsFeature.h"
#include "support/TestWorld.h"

using game::EnumLevelState;

namespace {
// Presses the play button in a scene of three objects and records what follows. State changes and
// the start signal go into the same list, heard, which is how the tests can check their order
// relative to each other. The button is handed to the feature before the build ends, and one step
// brings the flow to Lobby before anything subscribes, so the list starts empty.
struct ButtonWorld : testing_support::TestWorld {
    ButtonWorld() {
        scene.BeginBuild();
        levels = &scene.CreateObject("Levels").AddComponent<game::LevelsFeature>();
        button = &scene.CreateObject("PlayButton").AddComponent<engine::UIButton>();
        feature = &scene.CreateObject("PlayLevel").AddComponent<game::PlayLevelButtonFeature>();
        feature->playLevelBtn = button;
        scene.EndBuild();
        Step();  // Lobby
        states = levels->OnStateChanged.Subscribe(
            [this](EnumLevelState s) { heard.push_back(std::string(game::ToString(s))); });
        starts = feature->OnStartButtonClick.Subscribe([this] { heard.push_back("start"); });
    }
    game::LevelsFeature* levels;
    engine::UIButton* button;
    game::PlayLevelButtonFeature* feature;
    std::vector<std::string> heard;
    // Declared after heard and therefore destroyed before it, so the handlers' list outlives the
    // subscriptions.
    engine::Subscription states, starts;
};
}  // namespace

TEST(PlayLevelButton, PressAnnouncesRunningThenTheStartExceptInLevelComplete) {
    struct Case {
        EnumLevelState before;
        EnumLevelState after;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {EnumLevelState::Lobby, EnumLevelState::Running, {"Running", "start"}},
        {EnumLevelState::Running, EnumLevelState::Running, {"Running", "start"}},  // a second initial run
        {EnumLevelState::LevelComplete, EnumLevelState::LevelComplete, {"start"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::ToString(c.before)));
        ButtonWorld w;
        // Written straight to the field rather than through ChangeState, so that the setup itself
        // adds no entry to heard.
        w.levels->state = c.before;
        ASSERT_TRUE(w.button->Click());
        EXPECT_EQ(w.levels->state, c.after);
        // For LevelComplete only "start" is heard: the press is still announced, but the state
        // neither changes nor is announced again.
        EXPECT_EQ(w.heard, c.heard);
    }
}

TEST(PlayLevelButton, ListensToTheButtonOnlyWhileEnabled) {
    ButtonWorld w;
    w.feature->SetEnabled(false);
    w.button->Click();
    EXPECT_TRUE(w.heard.empty());
    EXPECT_EQ(w.levels->state, EnumLevelState::Lobby);
    w.feature->SetEnabled(true);
    w.button->Click();
    // Were a handler left over from before the switch-off, the pair would appear twice.
    EXPECT_EQ(w.heard, (std::vector<std::string>{"Running", "start"})) << "one handler after enabling again";
}
