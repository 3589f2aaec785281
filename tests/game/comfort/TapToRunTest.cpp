// Tap-to-run through the real pointer path of the game scene: the pointer
// and keys are fed to the input system as the window feeds them, and the
// squad's target shows whether the run goes on.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "game/squad/CharactersFeature.h"
#include "support/GameFixture.h"

namespace {
using engine::Vec2;
using engine::Vec3;

// One gesture of a case, then the frames that follow it.
struct Act {
    // Press leaves the finger down until a Release, while Tap does both. Slide and Release work
    // from the point the last Press stored, so a Press has to come before them.
    enum Kind { Tap, Press, Slide, Release, SteerLeft, Wait } kind;
    int frames = 5;
};

class TapWorld {
public:
    // framesAfterPlay decides where the first gesture lands: the default 60 is past the 50 frame
    // start, while 5 puts it in the middle of the start.
    explicit TapWorld(bool tapToRun, int framesAfterPlay = 60) {
        app::SessionConfig config;
        config.comfort.tapToRun = tapToRun;
        game = std::make_unique<testing_support::GameFixture>(testing_support::ShippedAssets(), config);
        game->session->Start();
        game->session->Step(10);
        EXPECT_TRUE(engine::UISystem::ClickByName(game->Scene(), "PlayButton"));
        game->session->Step(framesAfterPlay);
    }
    engine::Input& Input() { return *game->Scene().GetSystem<engine::Input>(); }
    game::CharactersFeature& Squad() { return *game->Find<game::CharactersFeature>(); }
    Vec3 Target() { return Squad().squadTarget->Position(); }
    // The point must be clear of widgets, because a gesture that begins on one raises no pointer
    // events for the game.
    Vec2 Centre() {
        const auto* cam = engine::Camera::Main(game->Scene());
        return {cam->PixelWidth() * 0.5f, cam->PixelHeight() * 0.4f};
    }
    void Step(int n) { game->session->Step(n); }

    void Do(const Act& a) {
        const Vec2 c = Centre();
        switch (a.kind) {
            case Act::Tap:
                Input().FeedPointerDown(c);
                // A frame between down and up, so the game sees the press and the release in
                // separate frames.
                Step(1);
                Input().FeedPointerUp(c);
                break;
            case Act::Press:
                pointer_ = c;
                Input().FeedPointerDown(c);
                break;
            case Act::Slide:
                // Ten moves of 12 pixels, one per frame, make a drag of 120 pixels. The pointer
                // position carries over, so the Release that follows lifts the finger where the
                // slide ended.
                for (int i = 0; i < 10; ++i) {
                    pointer_.x += 12.f;
                    Input().FeedPointerMove(pointer_);
                    Step(1);
                }
                break;
            case Act::Release:
                Input().FeedPointerUp(pointer_);
                break;
            case Act::SteerLeft:
                Input().FeedKeyDown("left");
                // The key is held for 20 frames, so the steering has time to move the target
                // sideways.
                Step(20);
                Input().FeedKeyUp("left");
                break;
            case Act::Wait:
                break;
        }
        // Runs after every kind of act, and is all that Wait does. A Slide with 0 frames goes
        // straight on to the next act.
        Step(a.frames);
    }
    // Whether the squad runs on by itself now, and its "IsRunning" flags.
    bool RunsOn() {
        // Running forward lowers z. The target must drop by more than 0.001 over ten frames, so
        // float noise on a standing squad does not count as running. The call moves the world on
        // by those ten frames.
        const float z = Target().z;
        Step(10);
        return Target().z < z - 1e-3f;
    }
    // Empty slots in the squad are skipped, so a squad with no units left gives true for either
    // value.
    bool AllFlags(bool value) {
        for (const auto& u : Squad().characters)
            if (u && u->animator->GetBool("IsRunning") != value) return false;
        return true;
    }

    std::unique_ptr<testing_support::GameFixture> game;

private:
    Vec2 pointer_{0.f};
};
}  // namespace

TEST(TapToRun, TapsStartAndStopTheRunAndSlidesNeverStopIt) {
    using K = Act::Kind;
    struct Case {
        const char* name;
        bool tapToRun;
        std::vector<Act> acts;
        bool runsOn, slid;
        int framesAfterPlay = 60;  // the start takes 50
    };
    // In the last case the tap comes 5 frames after the play button. One frame of tap and 60 of
    // waiting bring the world to frame 66, past the 50 of the start, so the run must have begun
    // from a tap made before it was possible.
    const Case cases[] = {
        {"a tap starts the run, which goes on with no finger down", true, {{K::Tap, 30}}, true, false},
        {"a second tap stops it", true, {{K::Tap}, {K::Tap}}, false, false},
        {"a third tap starts it again", true, {{K::Tap}, {K::Tap}, {K::Tap}}, true, false},
        {"a drag while the starting finger is down slides; its release leaves the run going",
         true,
         {{K::Press, 1}, {K::Slide, 0}, {K::Release}},
         true,
         true},
        {"a drag during the run slides and does not stop it",
         true,
         {{K::Tap}, {K::Press, 1}, {K::Slide, 0}, {K::Release}},
         true,
         true},
        {"a steer key slides the run and does not stop it", true, {{K::Tap}, {K::SteerLeft}}, true, true},
        {"a tap after a slide still stops the run",
         true,
         {{K::Tap}, {K::Press, 1}, {K::Slide, 0}, {K::Release}, {K::Tap}},
         false,
         true},
        {"option off: the release of a tap stops the run", false, {{K::Tap}}, false, false},
        {"a tap during the start runs on, flags up, once the start is over",
         true,
         {{K::Tap, 60}},
         true,
         false,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TapWorld w(c.tapToRun, c.framesAfterPlay);
        // Taken after the start and before the first act, so only the acts can account for a
        // sideways shift.
        const float x = w.Target().x;
        for (const Act& a : c.acts) w.Do(a);
        // RunsOn comes first because it steps the world: the flags and the sideways position are
        // then read ten frames later, still in the expected state.
        EXPECT_EQ(w.RunsOn(), c.runsOn);
        EXPECT_TRUE(w.AllFlags(c.runsOn)) << "every unit's \"IsRunning\" says the same";
        // A shift of more than 0.2 to either side counts as a slide; smaller drift does not.
        EXPECT_EQ(std::abs(w.Target().x - x) > 0.2f, c.slid) << w.Target().x << " from " << x;
    }
}
