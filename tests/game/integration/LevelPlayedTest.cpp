// Who counts the levels played: each confirmed win, with the number the
// level was shown with and the settings' difficulty.
#include <gtest/gtest.h>

#include "game/flow/LevelsManagerLogic.h"
#include "support/GameFixture.h"

namespace level_played_test {

TEST(LevelPlayed, EachWinCountsTheShownLevelOnce) {
    testing_support::GameFixture g;
    g.session->Start();
    g.session->Step(3);
    engine::KeyValueStore& store = g.Scene().Store();
    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        g.Find<game::LevelsManagerLogic>()->WinLevel();
        g.session->Step(3);
        EXPECT_EQ(store.GetInt(std::to_string(shown) + "Normal", 0), 1);
        EXPECT_EQ(store.GetInt("LevelsPlayed", 0), shown);
        EXPECT_EQ(store.GetInt("SessionsPlayed", 0), shown);
        g.session->Step(60 * 8);  // past the next level's load guard
    }
    EXPECT_EQ(g.log.Count("Levels played   "), 2);
}

}  // namespace level_played_test
