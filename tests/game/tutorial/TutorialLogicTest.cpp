// The tutorial finger in the shipped game scene: when each hint shows, how a
// stroke moves the finger, and where the finger lands on screen.
//
// The scene steps at 1/64 s, a step that float arithmetic keeps exact, so a
// countdown ends on a known frame: 0.3 s runs out in the 20th frame that
// counts it down, 2.5 s in the 160th.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/DragCellRun.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/UIWidgets.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/CharactersFeature.h"
#include "game/tutorial/OverlayPoint.h"
#include "game/tutorial/TutorialLogic.h"
#include "support/GameFixture.h"

namespace {

// At 64 steps a second 0.3 s is 19.2 steps, so the countdown still has time left after 19 frames
// and runs out in the 20th.
constexpr int kFirstMergeFrames = 20;  // 0.3 s
// 2.5 s is exactly 160 steps, so this count also pins that the hint shows in the very frame the
// countdown reaches zero. A step that rounds in binary could shift it by a frame.
constexpr int kReturningFrames = 160;  // 2.5 s
// FramesUntilShown returns positive counts otherwise, so -1 cannot be mistaken for a frame number.
constexpr int kNever = -1;
// Entering the lobby: the squad stands on the board from the level's load
// in the second frame, after the tutorial's update, so the countdown runs
// from the third.
constexpr int kEnterLobbyFrames = 2 + kFirstMergeFrames;
// An empty spot of the lobby and the run: below the board and the play
// button, away from every widget.
const engine::Vec2 kGround{270.f, 40.f};

app::SessionConfig Config(bool tapToRun = false) {
    app::SessionConfig c;
    c.fixedStep = 1.f / 64.f;
    c.comfort.tapToRun = tapToRun;
    return c;
}

// Copies the whole asset object before replacing its squad, so the shipped assets that other tests
// share keep their own.
content::GameAssetsRef WithSquad(const std::vector<int>& tiers) {
    auto assets = std::make_shared<content::GameAssets>(*testing_support::ShippedAssets());
    assets->defaultCharctersIndex = tiers;
    return assets;
}

// Drives one game session frame by frame. Each input helper feeds its event and then steps, so on
// return the frame that handled the event has already run, and it is the frame a following count
// takes as 1.
class TutorialGame {
public:
    // gameSaved: the stored "GameSaved"; a negative one also stores a squad
    // of two Tier_1 units (a returning player's).
    explicit TutorialGame(int gameSaved = 0, content::GameAssetsRef assets = testing_support::ShippedAssets(),
                          bool tapToRun = false)
        : game(std::move(assets), Config(tapToRun)) {
        // The store has to be filled before Start, because the tutorial reads "GameSaved" once,
        // when it is created. A later write does not change which hint is shown.
        game::keys::GameSaved.Write(game.store, gameSaved);
        // The stored pair gives negative saves two units to merge. Without it, a missing merge
        // hint for -1 could come from a short squad instead of from the saved value, and the -2
        // case relies on the pair to get its hint.
        if (gameSaved < 0) {
            game::keys::CharactersCount.Write(game.store, 2);
            game::keys::CharactersIndex.Write(game.store, 0, 0);
            game::keys::CharactersIndex.Write(game.store, 1, 0);
        }
        game.session->Start();
    }

    engine::Scene& Scene() { return game.Scene(); }
    engine::Input& Input() { return *Scene().GetSystem<engine::Input>(); }
    game::TutorialLogic& T() { return *game.Find<game::TutorialLogic>(); }
    bool Shown() { return T().tutorialPanel->ActiveInHierarchy(); }
    void Step(int n = 1) { game.session->Step(n); }

    void Press(engine::Vec2 at = kGround) {
        Input().FeedPointerDown(at);
        Step();
    }
    void Release(engine::Vec2 at = kGround) {
        Input().FeedPointerUp(at);
        Step();
    }
    void KeyDown(const char* key) {
        Input().FeedKeyDown(key);
        Step();
    }
    void KeyUp(const char* key) {
        Input().FeedKeyUp(key);
        Step();
    }
    // Down and up within one frame.
    void Tap(engine::Vec2 at = kGround) {
        // Both events go in before the single step, unlike Press followed by Release, which takes
        // two frames. The countdown then starts a frame later, so cases ending in a tap expect 21
        // frames where a separate release gives 20.
        Input().FeedPointerDown(at);
        Input().FeedPointerUp(at);
        Step();
    }
    void Click(const std::string& button) {
        // The centre is looked up once, before the press, so press and release hit the same point
        // even if the press changes the layout.
        const engine::Vec2 at = WidgetCentre(button);
        Press(at);
        Release(at);
    }
    engine::Vec2 WidgetCentre(const std::string& name) {
        for (const auto& w : engine::UIWidgets::Collect(Scene(), engine::UIWidgets::ScreenSize(Scene())))
            if (w.button && w.object->Name() == name) return w.rect.Center();
        // A fatal assertion cannot be used in a function that returns a value, so an unknown name
        // records a failure and the caller goes on with the origin.
        ADD_FAILURE() << "no button " << name;
        return engine::Vec2(0.f);
    }
    void MergeCells(int from, int to) {
        app::DragCellRun drag(from, to, 1);
        engine::Vec2 pointer{0.f};
        // The drag feeds its next input first and the scene steps after it, for at most 200
        // frames. When the drag reports its end the loop stops without a frame, so the step below
        // gives the scene one more. Callers check the squad size to know that the merge took
        // place.
        for (int i = 0; i < 200 && drag.Step(Scene(), pointer); ++i) Step();
        Step();
    }
    // Frames stepped until the overlay shows, the first counted as 1 (the
    // frame just stepped counts when `counting` is given); kNever when it
    // stays hidden through `limit` frames.
    int FramesUntilShown(int limit = 400, int counted = 0) {
        // With `counted` 0 nothing is checked until one frame has been stepped. With 1 the current
        // frame is checked before any step: after a release whose countdown takes 20 frames, 19
        // more steps are made and 20 is returned.
        for (int n = counted; n <= limit; ++n) {
            if (n > 0 && Shown()) return n;
            Step();
        }
        return kNever;
    }
    // Every unit of the squad plays its run.
    bool SquadRunning() {
        const auto& units = game.Find<game::CharactersFeature>()->characters;
        // One idle unit is enough for false. Empty slots are skipped, and a squad with no entries
        // counts as not running.
        for (const auto& u : units)
            if (u && !u->animator->GetBool("IsRunning")) return false;
        return !units.empty();
    }
    std::string Hint() {
        // A hidden overlay gives an empty string whatever the running flag says, which is what the
        // kNever cases expect.
        if (!Shown()) return "";
        return T().tutorialRunningStarted ? "running" : "merge";
    }
    // Screen points of the newest unit and the one before it.
    std::pair<engine::Vec3, engine::Vec3> MergeEnds() {
        // The order matters to callers: the newest unit comes first and is where the merge stroke
        // starts, the one before it comes second and is where the stroke ends.
        game::CharacterRefs *a = nullptr, *b = nullptr;
        EXPECT_TRUE(T().MergePair(a, b));
        auto* camera = engine::Camera::Main(Scene());
        auto flat = [&](game::CharacterRefs* u) {
            engine::Vec3 p = camera->WorldToScreenPoint(u->GetObject().Position());
            // Depth is dropped so that the stroke between the two points can be divided into steps
            // on the flat screen.
            p.z = 0.f;
            return p;
        };
        return {flat(a), flat(b)};
    }

    testing_support::GameFixture game;
};

// Only x and y are compared. The checks are not fatal, so a stroke that goes wrong reports each
// bad step along with its label.
void ExpectNear(const engine::Vec3& got, const engine::Vec3& want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what;
    EXPECT_NEAR(got.y, want.y, tolerance) << what;
}

}  // namespace

// Each row gets a fresh game, plays its action and then counts frames to the overlay. Waits inside
// an action are longer than the countdown under test, so a countdown that wrongly kept running
// would already have shown the hint.
TEST(TutorialLogic, WhenEachHintShows) {
    // From the last action (its frame counted as 1) to the frame the overlay
    // shows.
    struct Case {
        const char* name;
        int gameSaved;
        std::function<void(TutorialGame&)> act;  // ends with the frame counting starts from
        int frames;
        const char* hint;
        // Being last and defaulted, it can be left out by the rows that play with hold to run.
        bool tapToRun = false;  // the comfort option
    };
    const Case cases[] = {
        {"fresh install, entering the lobby", 0, [](TutorialGame&) {}, kEnterLobbyFrames, "merge"},
        {"fresh install, a release after a press", 0,
         [](TutorialGame& g) {
             // The hint is brought up first so that the press has something to hide.
             g.FramesUntilShown();
             g.Press();
             EXPECT_FALSE(g.Shown()) << "a press hides the hint in its frame";
             g.Step(100);
             EXPECT_FALSE(g.Shown()) << "nothing while held";
             g.Release();
         },
         kFirstMergeFrames, "merge"},
        {"a tap within one frame: its release counts from the next frame", 0,
         [](TutorialGame& g) {
             g.FramesUntilShown();
             g.Tap();
         },
         kFirstMergeFrames + 1, "merge"},
        {"a press that starts on a button pauses it too", 0,
         [](TutorialGame& g) {
             g.FramesUntilShown();
             // The press goes to a widget instead of empty ground, which shows that the tutorial
             // reacts to the pointer even when a button is under it.
             const engine::Vec2 button = g.WidgetCentre("VibrationsBtn");
             g.Press(button);
             EXPECT_FALSE(g.Shown());
             g.Release(button);
         },
         kFirstMergeFrames, "merge"},
        {"\"GameSaved\" -2 is no win: the merge hint", -2, [](TutorialGame&) {}, kEnterLobbyFrames, "merge"},
        {"\"GameSaved\" 1 is no win: the merge hint", 1, [](TutorialGame&) {}, kEnterLobbyFrames, "merge"},
        {"\"GameSaved\" -1, a returning player: no merge hint", -1, [](TutorialGame&) {}, kNever, ""},
        {"\"GameSaved\" is read once, at creation", 0,
         [](TutorialGame& g) {
             g.Step(5);
             // If the tutorial read the value again, this -1 would make it a returning player and
             // the merge hint would never come. The expected 21 frames show that it does not.
             game::keys::GameSaved.Write(g.game.store, -1);
             g.Tap();
         },
         kFirstMergeFrames + 1, "merge"},
        {"after a merge the merge hint never returns", 0,
         [](TutorialGame& g) {
             // Five frames are enough for the squad to stand on the board, which happens in the
             // second, and too few for the hint, which comes in the 22nd.
             g.Step(5);
             g.MergeCells(0, 1);
             // Two units are left, still enough for a pair, so the missing hint is due to the
             // merge already made and not to a short squad. A failure here leaves only this
             // action; the row's count still runs.
             ASSERT_EQ(g.game.Find<game::CharactersFeature>()->characters.size(), 2u);
             g.Tap();
         },
         kNever, ""},
        {"fresh install, running after the play tap", 0, [](TutorialGame& g) { g.Click("PlayButton"); },
         kFirstMergeFrames, "running"},
        {"after a merge the running hint waits 2.5 s", 0,
         [](TutorialGame& g) {
             g.Step(5);
             g.MergeCells(0, 1);
             g.Click("PlayButton");
         },
         kReturningFrames, "running"},
        {"returning player, running after the play tap", -1, [](TutorialGame& g) { g.Click("PlayButton"); },
         kReturningFrames, "running"},
        {"returning player, a hold and a release in the run", -1,
         [](TutorialGame& g) {
             g.Click("PlayButton");
             g.Press();
             // 200 frames exceed the 160 of the countdown, so the hint would be up by now if
             // holding did not stop it.
             g.Step(200);
             EXPECT_FALSE(g.Shown()) << "nothing while the squad is held running";
             g.Release();
         },
         kReturningFrames, "running"},
        {"returning player, the run held from the keyboard", -1,
         [](TutorialGame& g) {
             g.Click("PlayButton");
             g.KeyDown("up");
             EXPECT_FALSE(g.Shown());
             g.Step(200);
             EXPECT_FALSE(g.Shown()) << "nothing while Up holds the squad running";
             g.KeyUp("up");
         },
         kReturningFrames, "running"},
        {"returning player, a finger let go while W still holds the run", -1,
         [](TutorialGame& g) {
             g.Click("PlayButton");
             g.KeyDown("w");
             g.Press();
             // Letting the finger go does not start the countdown while a key still holds the run.
             // It starts at the key's release below, and the 160 frames are counted from there.
             g.Release();
             g.Step(200);
             EXPECT_FALSE(g.Shown()) << "W still holds the run";
             g.KeyUp("w");
         },
         kReturningFrames, "running"},
        {"returning player, tap to run: the squad runs on after the tap, no hint", -1,
         [](TutorialGame& g) {
             g.Click("PlayButton");
             g.Press();
             g.Release();
             g.Step(100);
             EXPECT_TRUE(g.SquadRunning());
         },
         kNever, "", true},
        {"returning player, tap to run: a second tap stops the squad, the hint after 2.5 s", -1,
         [](TutorialGame& g) {
             g.Click("PlayButton");
             g.Press();
             g.Release();
             g.Step(200);
             EXPECT_TRUE(g.SquadRunning());
             EXPECT_FALSE(g.Shown()) << "nothing while the squad runs on";
             // The second tap stops the squad, and the countdown runs from its release. The first
             // tap's release started none, as the 200 hidden frames above show.
             g.Press();
             g.Release();
             EXPECT_FALSE(g.SquadRunning());
         },
         kReturningFrames, "running", true},
        {"returning player, tap to run from the keyboard: the squad runs on after Up, no hint", -1,
         [](TutorialGame& g) {
             g.Click("PlayButton");
             g.KeyDown("up");
             g.KeyUp("up");
             g.Step(99);
             EXPECT_TRUE(g.SquadRunning());
         },
         kNever, "", true},
        {"fresh install, Up in the lobby runs nothing: the merge hint stays", 0,
         [](TutorialGame& g) {
             g.FramesUntilShown();
             // The hint is already up and stays up in the frame of the key press, so the count
             // ends at once with 1.
             g.KeyDown("up");
             EXPECT_TRUE(g.Shown());
         },
         1, "merge"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TutorialGame g(c.gameSaved, testing_support::ShippedAssets(), c.tapToRun);
        c.act(g);
        // Rows with an empty action have stepped no frame yet and must count from 0. Starting them
        // at 1 would count a frame that never ran and give 23 instead of 22 for entering the
        // lobby.
        const bool acted = g.Scene().GetTime().frameCount > 0;
        EXPECT_EQ(g.FramesUntilShown(400, acted ? 1 : 0), c.frames);
        EXPECT_EQ(g.Hint(), c.hint);
    }
}

TEST(TutorialLogic, AStrokeMovesTheFingerInEqualStepsOnePerFrame) {
    // Two strokes of 30 frames: the merge hint runs newest -> before twice
    // (the finger jumps back), the running hint swings end -> start -> end.
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running hint" : "merge hint");
        TutorialGame g(running ? -1 : 0);
        // Set before the hint appears, so that the first stroke already uses it.
        g.T().moveFrameCount = 30;
        if (running) g.Click("PlayButton");
        ASSERT_NE(g.FramesUntilShown(400, running ? 1 : 0), kNever);
        engine::Vec3 from, to;
        if (running) {
            from = game::OverlayPoint::Of(*g.T().endPosTransform);
            to = game::OverlayPoint::Of(*g.T().startPosTransform);
        } else {
            std::tie(from, to) = g.MergeEnds();
        }
        // The finger starts to move in the frame after the overlay shows, so after k further
        // frames it should be k thirtieths of the way along.
        const engine::Vec3 step = (to - from) / 30.f;
        for (int k = 1; k <= 30; ++k) {
            g.Step();
            ExpectNear(g.T().FingerPosition(), from + step * static_cast<float>(k), 1e-3f,
                       "step " + std::to_string(k));
        }
        // Frame 31 does not move the finger, it only ends the stroke. The next stroke's first step
        // therefore falls in frame 32.
        g.Step();
        ExpectNear(g.T().FingerPosition(), to, 1e-3f, "the stroke ends a frame after its last step");
        EXPECT_FALSE(g.T().isMoved);
        g.Step();
        // The running hint turns round and steps back from where it arrived, while the merge hint
        // starts again from the newest unit.
        const engine::Vec3 next = running ? to - step : from + step;
        ExpectNear(g.T().FingerPosition(), next, 1e-3f, "the next stroke's first step");
    }
}

TEST(TutorialLogic, APressDuringAStrokeEndsItOnTheResetPoint) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running stroke" : "merge stroke");
        TutorialGame g(running ? -1 : 0);
        if (running) g.Click("PlayButton");
        ASSERT_NE(g.FramesUntilShown(400, running ? 1 : 0), kNever);
        g.Step(10);
        ASSERT_TRUE(g.T().isMoved);
        // Both hints share this reset point, so a merge stroke, which otherwise runs between two
        // units, is also pulled back here by a press.
        const engine::Vec3 reset = game::OverlayPoint::Of(*g.T().endPosTransform);
        g.Press();
        EXPECT_FALSE(g.Shown());
        ExpectNear(g.T().FingerPosition(), reset, 1e-3f, "back on the reset point");
        // One more frame is needed for the stroke to notice the press. It must end there without
        // adding a step, or the finger would drift off the reset point.
        g.Step();
        EXPECT_FALSE(g.T().isMoved) << "the stroke ended at its next step";
        ExpectNear(g.T().FingerPosition(), reset, 1e-3f, "without a further move");
    }
}

TEST(TutorialLogic, NoMergeHintWithFewerThanTwoUnits) {
    const struct {
        const char* name;
        std::vector<int> squad;
        int frames;
    } cases[] = {
        {"no unit", {}, kNever},
        {"one unit", {0}, kNever},
        {"two units", {0, 0}, kEnterLobbyFrames},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A "GameSaved" of 0 stores no squad, so the units come from the changed assets, and the
        // fresh player would get the merge hint if there were a pair.
        TutorialGame g(0, WithSquad(c.squad));
        EXPECT_EQ(g.FramesUntilShown(), c.frames);
    }
}

TEST(TutorialLogic, TheFingertipLandsOnTheUnitOnAnyWindow) {
    // Pixel sizes of the rendered frame: the reference portrait screen, a
    // larger phone, a wide window and a short one.
    const engine::Vec2 windows[] = {{540.f, 960.f}, {1080.f, 2340.f}, {1280.f, 720.f}, {800.f, 600.f}};
    for (const engine::Vec2& size : windows) {
        SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
        TutorialGame g;
        // The size is set before the first frame, so the whole stroke is laid out for this window.
        engine::Camera::Main(g.Scene())->SetPixelSize(static_cast<int>(size.x), static_cast<int>(size.y));
        g.T().moveFrameCount = 30;
        ASSERT_EQ(g.FramesUntilShown(), kEnterLobbyFrames);
        // Thirty frames are exactly one full stroke, which leaves the finger on the older unit of
        // the pair, the second of MergeEnds.
        g.Step(30);
        const engine::Vec3 before = g.MergeEnds().second;
        // Makes sure the unit is within the window's width, so the match below is made at a place
        // the player can see.
        ASSERT_GT(before.x, 0.f);
        ASSERT_LT(before.x, size.x);
        const engine::UIWidget* finger = nullptr;
        // The list is kept in a local because `finger` points into it until the end of the loop
        // body.
        const auto widgets = engine::UIWidgets::Collect(g.Scene(), size);
        for (const auto& w : widgets)
            if (w.object->Name() == "Finger") finger = &w;
        ASSERT_TRUE(finger);
        // Screen y grows upwards, so the top middle of the finger's rectangle is the tip, and that
        // point has to meet the unit, not the centre.
        const engine::Vec3 tip{finger->rect.Center().x, finger->rect.Max().y, 0.f};
        ExpectNear(tip, before, 0.01f, "the fingertip on the unit");
        EXPECT_FALSE(finger->CatchesPointer()) << "a press goes through the finger";
    }
}
