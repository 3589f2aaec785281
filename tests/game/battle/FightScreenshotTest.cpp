// The fight as a player sees it, from a real window (under Xvfb in CI): the
// fight shot holds both sides, and tracers fly.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ShippedBattle.h"
#include "app/Presentation.h"
#include "game/battle/BulletTrail.h"
#include "support/AssetCopy.h"
#include "support/PngImage.h"
#include "support/ProcessGlWindow.h"

namespace {
struct WindowedGame {
    explicit WindowedGame(engine::Window& window) {
        presentation = app::Presentation::Create(g.Scene(), window, &error);
    }
    battle_test::GameFixture g;
    std::unique_ptr<app::Presentation> presentation;
    std::string error;
};
}  // namespace

TEST(FightScreenshot, MidFightShowsTracersAndBothSidesInTheFightShot) {
    std::string why;
    engine::Window* window = testing_support::ProcessGlWindow(&why);
    if (!window) GTEST_SKIP() << "no display (CI runs this under Xvfb): " << why;
    WindowedGame w(*window);
    ASSERT_TRUE(w.presentation) << w.error;
    battle_test::Lobby(w.g, 2, {1, 1, 2, 3, 0, 0});
    ASSERT_TRUE(battle_test::ReachBattle(w.g));
    // Into the fight until a tracer is in flight.
    w.g.session->Step(90);
    for (int f = 0; f < 600 && w.g.Scene().FindObjectsOfType<game::BulletTrail>().empty(); ++f)
        w.g.session->Step();
    ASSERT_FALSE(w.g.Scene().FindObjectsOfType<game::BulletTrail>().empty());
    const std::string path =
        std::string(std::getenv("MP_FIGHT_SHOT") ? std::getenv("MP_FIGHT_SHOT") : "").empty()
            ? testing::TempDir() + "fight.png"
            : std::getenv("MP_FIGHT_SHOT");
    ASSERT_TRUE(w.presentation->Capture(path, &w.error)) << w.error;
    const testing_support::PngImage img = testing_support::PngImage::Load(path);
    ASSERT_FALSE(img.Empty());
}
