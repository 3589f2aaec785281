// The result panels, the level text and the level-complete view through the
// real scene: when each shows, what closes it and what its control does.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ShopWorld.h"
#include "engine/ui/UIView.h"
#include "game/economy/LevelCompleteViewFeature.h"
#include "game/economy/LevelCompleteViewRefs.h"

using economy_test::ShopWorld;

TEST(Panels, TheLevelTextShowsInTheLobbyOnly) {
    using S = game::EnumLevelState;
    // The Lobby comes twice, so the text is also seen coming back after states that hide it.
    const std::vector<std::pair<S, bool>> cases = {
        {S::Running, false}, {S::Fight, false},         {S::FinalDance, false},
        {S::Lobby, true},    {S::LevelComplete, false}, {S::Lobby, true},
    };
    // One world runs through all the rows, so each state is entered from the row before it and the
    // order matters.
    ShopWorld w;
    EXPECT_EQ(w.Dump().at("levelTextVisible"), true);
    for (const auto& [state, visible] : cases) {
        w.Levels().ChangeState(state);
        EXPECT_EQ(w.Dump().at("levelTextVisible"), visible) << game::ToString(state);
    }
}

TEST(Panels, APanelClosesInTheLobbyAndWhenTheNextLevelIsLoaded) {
    ShopWorld w;
    w.End(false);
    EXPECT_EQ(w.Dump().at("panel"), "lose");
    w.Levels().ChangeState(game::EnumLevelState::Lobby);
    EXPECT_EQ(w.Dump().at("panel"), nullptr);

    // A loaded level starts a new one: its first end decides again.
    w.Levels().OnLevelLoadedAndInit.Raise();
    w.End(true);
    EXPECT_EQ(w.Dump().at("panel"), "win");
    // The event is raised by hand with no level actually loaded, which shows that the panel closes
    // on the event itself.
    w.Levels().OnLevelLoadedAndInit.Raise();
    EXPECT_EQ(w.Dump().at("panel"), nullptr);
}

TEST(Panels, TheLoseControlReloadsTheSameLevelKeepingTheMoney) {
    ShopWorld w;
    w.End(false);
    w.Step();
    ASSERT_TRUE(w.Click("LoseButton"));
    w.Seconds(0.5f);
    const auto dump = w.Dump();
    EXPECT_EQ(w.Scene().SceneLoadCount(), 2);
    EXPECT_EQ(dump.at("panel"), nullptr);
    EXPECT_EQ(dump.at("levelState"), "Lobby");
    // The starting 100 plus the 250 a loss pays, half of the base 500. The money must survive the
    // scene reload through the store.
    EXPECT_EQ(dump.at("money"), "350");
    EXPECT_EQ(w.StoredInt("ads"), 0) << "the reloaded shop cleared the marker";
    // -999 is what StoredInt returns for an absent key: a loss writes no level number, so the same
    // level comes up again.
    EXPECT_EQ(w.StoredInt("levelNumber"), -999);
}

TEST(Panels, TheLevelCompleteViewStaysHiddenAfterAWin) {
    ShopWorld w;
    w.End(true);
    w.Click("WinButton");
    w.Seconds(4.f);
    EXPECT_FALSE(w.Click("ContinueButton")) << "nothing shows the view";
    // The count is 1 after the first start, so the win button went on to the next level without
    // reloading the scene.
    EXPECT_EQ(w.Scene().SceneLoadCount(), 1);
}

TEST(Panels, TheLevelCompleteViewsControlHidesItAnimatedAndReloads) {
    ShopWorld w;
    auto* view = w.Find<game::LevelCompleteViewFeature>();
    ASSERT_NE(view, nullptr);
    int hidden = 0;
    auto tap = view->ViewHidden.Subscribe([&] { ++hidden; });
    engine::UIView* ui = view->refs->view.Get();
    // The view is shown by hand, since a win does not bring it up.
    ui->Show();
    ASSERT_TRUE(w.Click("ContinueButton"));
    // The event comes with the click, before any frame is stepped and while the view is still
    // animating out.
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(ui->IsHiding()) << "animated, not at once";
    w.Step(2);
    EXPECT_EQ(w.Scene().SceneLoadCount(), 2);
}
