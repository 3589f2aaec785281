// The fight as a player sees it, from a real window (under Xvfb in CI): the
// fight shot holds both sides and tracers fly; an arrest; the winners dance
// facing the camera. MP_FIGHT_SHOTS=<folder> keeps the pictures for a look by eye.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ShippedBattle.h"
#include "app/Presentation.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "game/battle/BulletTrail.h"
#include "game/battle/EnemyFeature.h"
#include "support/PngImage.h"
#include "support/ProcessGlWindow.h"

namespace {
// The shipped game drawn into a given window. The fixture is declared before the presentation, so
// the presentation is destroyed first, while its scene still exists. A failed creation leaves the
// pointer empty and the reason in error, so tests check the pointer before a shot.
struct WindowedGame {
    explicit WindowedGame(engine::Window& window) {
        presentation = app::Presentation::Create(g.Scene(), window, &error);
    }
    // Writes the picture to a file and loads that file again, so the checks run on what was really
    // saved. False when the capture fails or the file loads empty.
    bool Shoot(const std::string& name, testing_support::PngImage& img) {
        const char* keep = std::getenv("MP_FIGHT_SHOTS");
        const std::string path = (keep ? std::string(keep) : testing::TempDir()) + "/" + name + ".png";
        if (!presentation->Capture(path, &error)) return false;
        img = testing_support::PngImage::Load(path);
        return !img.Empty();
    }
    // Tests one point against the 540 x 960 picture. A point behind the camera can still project
    // to x and y inside it, hence the check on z.
    bool OnScreen(const engine::Vec3& p) {
        const engine::Vec3 s = engine::Camera::Main(g.Scene())->WorldToScreenPoint(p);
        return s.z > 0.f && s.x >= 0.f && s.x <= 540.f && s.y >= 0.f && s.y <= 960.f;
    }
    battle_test::GameFixture g;
    std::unique_ptr<app::Presentation> presentation;
    std::string error;
};

// Pixels near the tracer colour #FFF3B0.
int TracerPixels(const testing_support::PngImage& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const auto p = img.AtBottomLeft(x, y);
            // The three channel differences are added and must stay below 60. (245, 230, 190)
            // gives 10 + 13 + 14 = 37 and counts; pure white gives 0 + 12 + 79 = 91 and does not.
            n += std::abs(p.r - 0xFF) + std::abs(p.g - 0xF3) + std::abs(p.b - 0xB0) < 60 ? 1 : 0;
        }
    return n;
}
}  // namespace

// One fight played through three shots: tracers in mid-fight, an arrest, and the dance after the
// win. The waits go by game events with a frame limit, so a fight that stalls fails an assertion
// and does not hang.
TEST(FightScreenshot, MidFightShowsTracersAndBothSidesThenTheWinnersDance) {
    std::string why;
    engine::Window* window = testing_support::ProcessGlWindow(&why);
    // Without a display there is nothing to draw into, so the test is skipped rather than failed.
    if (!window) GTEST_SKIP() << "no display (CI runs this under Xvfb): " << why;
    WindowedGame w(*window);
    ASSERT_TRUE(w.presentation) << w.error;
    battle_test::Lobby(w.g, 2, {1, 1, 2, 3, 0, 0});
    ASSERT_TRUE(battle_test::ReachBattle(w.g));
    w.g.session->Step(90);
    auto trails = [&] { return w.g.Scene().FindObjectsOfType<game::BulletTrail>(); };
    // A trail lives only for some frames. The loop stops on the first frame that has one and the
    // shot follows with no step between, so the tracer is still there.
    for (int f = 0; f < 600 && trails().empty(); ++f) w.g.session->Step();
    ASSERT_FALSE(trails().empty());
    testing_support::PngImage mid;
    ASSERT_TRUE(w.Shoot("fight", mid)) << w.error;
    EXPECT_GT(TracerPixels(mid), 20);
    auto* squad = w.g.Find<game::CharactersFeature>();
    auto* enemies = w.g.Find<game::EnemyFeature>();
    for (const auto& u : squad->characters) EXPECT_TRUE(w.OnScreen(u->GetObject().Position()));
    for (const auto& e : *enemies->enemies) EXPECT_TRUE(w.OnScreen(e->GetObject().Position()));

    // An arrest: the puff and the robber's hop.
    int arrests = 0;
    // Subscribed after the first shot, so an arrest from before it does not count and the wait
    // ends on a new one.
    auto onArrest = enemies->OnArrest.Subscribe([&](game::EnemyRefs*) { ++arrests; });
    for (int f = 0; f < 60 * 30 && arrests == 0; ++f) w.g.session->Step();
    ASSERT_GT(arrests, 0);
    // Eight frames let the puff and the hop get under way before the picture.
    w.g.session->Step(8);
    testing_support::PngImage arrest;
    ASSERT_TRUE(w.Shoot("arrest", arrest)) << w.error;

    auto* levels = w.g.Find<game::LevelsFeature>();
    // At most 60 s of game time for the rest of the fight; the assertion after the loop tells a
    // win from running out of time.
    for (int f = 0; f < 60 * 60 && levels->state != game::EnumLevelState::FinalDance; ++f)
        w.g.session->Step();
    ASSERT_EQ(levels->state, game::EnumLevelState::FinalDance);
    w.g.session->Step(60);
    testing_support::PngImage dance;
    ASSERT_TRUE(w.Shoot("dance", dance)) << w.error;
    for (const auto& u : squad->characters) {
        EXPECT_TRUE(w.OnScreen(u->GetObject().Position()));
        // Facing the camera: the body's face (+z) points back up the course.
        EXPECT_GT(u->characterBodyGO->Forward().z, 0.9f);
    }
}

// A single unit of the lowest tier is sent into the fifth level, so the squad loses and the
// enemies are left to dance.
TEST(FightScreenshot, AfterALossTheEnemiesDanceInTheDanceShot) {
    std::string why;
    engine::Window* window = testing_support::ProcessGlWindow(&why);
    if (!window) GTEST_SKIP() << "no display (CI runs this under Xvfb): " << why;
    WindowedGame w(*window);
    ASSERT_TRUE(w.presentation) << w.error;
    battle_test::Lobby(w.g, 4, {0});
    ASSERT_TRUE(battle_test::ReachBattle(w.g));
    auto* squad = w.g.Find<game::CharactersFeature>();
    for (int f = 0; f < 60 * 60 && !squad->characters.empty(); ++f) w.g.session->Step();
    ASSERT_TRUE(squad->characters.empty());
    auto* enemies = w.g.Find<game::EnemyFeature>();
    // The wait grows by one frame per enemy left and adds a second, so a larger group also has
    // time to take its places.
    w.g.session->Step(static_cast<int>(enemies->enemies->size()) + 60);
    testing_support::PngImage img;
    ASSERT_TRUE(w.Shoot("enemy_dance", img)) << w.error;
    int shown = 0;
    for (const auto& e : *enemies->enemies) {
        // Counted rather than asserted one by one, so a failure shows how many of the enemies are
        // in the picture.
        shown += w.OnScreen(e->GetObject().Position()) ? 1 : 0;
        EXPECT_TRUE(e->animator->GetBool("IsFinalDance"));
    }
    EXPECT_EQ(shown, static_cast<int>(enemies->enemies->size()));
}
