// The squad's run in the real game scene from the shipped assets: the
// scripted start after the play button, hold to run, slide, release, the
// sideways bound, the whole squad's death, and the run keys. The pointer is
// fed through the input system, as the window and scripts feed it.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UIWidgets.h"
#include "game/board/InputFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/_GameSettings.h"
#include "game/squad/CharactersFeature.h"
#include "game/squad/CharactersRunningLogic.h"
#include "support/GameFixture.h"

namespace {
using engine::Vec2;
using engine::Vec3;

class RunWorld {
public:
    RunWorld() {
        game.session->Start();
        Step(10);
    }
    engine::Scene& Scene() { return game.Scene(); }
    game::CharactersFeature& Squad() { return *game.Find<game::CharactersFeature>(); }
    game::CharactersRunningLogic& Running() { return *game.Find<game::CharactersRunningLogic>(); }
    game::LevelsFeature& Levels() { return *game.Find<game::LevelsFeature>(); }
    const game::GameSettings& Settings() { return game::_GameSettings::instance(Scene())->settings; }
    engine::Input& Input() { return *Scene().GetSystem<engine::Input>(); }

    void Step(int n = 1) { game.session->Step(n); }
    void ClickPlay() { ASSERT_TRUE(engine::UISystem::ClickByName(Scene(), "PlayButton")); }
    // The play button, then the 50 frames of the start: the squad can be moved.
    void StartRun() {
        ClickPlay();
        Step(50);
        ASSERT_TRUE(Running().isRunningActivate);
    }

    std::vector<game::CharacterRefs*> Units() {
        std::vector<game::CharacterRefs*> out;
        for (const auto& u : Squad().characters)
            if (u) out.push_back(u.Get());
        return out;
    }
    static bool IsRunning(game::CharacterRefs* u) { return u->animator->GetBool("IsRunning"); }
    std::vector<bool> Flags() {
        std::vector<bool> out;
        for (auto* u : Units()) out.push_back(IsRunning(u));
        return out;
    }
    std::vector<bool> AllFlags(bool value) { return std::vector<bool>(Units().size(), value); }
    Vec3 Parent() { return Squad().squadParentTransform->Position(); }
    Vec3 Target() { return Squad().squadTarget->Position(); }

    Vec2 ScreenSize() {
        const auto* cam = engine::Camera::Main(Scene());
        return {static_cast<float>(cam->PixelWidth()), static_cast<float>(cam->PixelHeight())};
    }
    Vec2 Centre() { return ScreenSize() * 0.5f; }

    testing_support::GameFixture game;
};
}  // namespace

TEST(Running, TheStartMovesEachUnitFiftyFramesFromWhereItStood) {
    // Start point -> end point with the running logic at the origin: each
    // unit travels to 2/3 of its offset, 4 units ahead, whatever its
    // neighbours do.
    struct Case {
        Vec3 from, to;
    };
    const Case cases[] = {
        {{1.5f, 0.06f, -3.f}, {1.f, 0.06f, -6.f}},
        {{0.f, 0.06f, 0.f}, {0.f, 0.06f, -4.f}},
        {{-3.f, 0.5f, 6.f}, {-2.f, 0.5f, 0.f}},
    };
    RunWorld w;
    const auto units = w.Units();
    ASSERT_EQ(units.size(), std::size(cases));
    for (std::size_t i = 0; i < units.size(); ++i) units[i]->GetObject().SetPosition(cases[i].from);

    w.ClickPlay();  // the first of the 50 moves happens inside the click
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Vec3 step = (cases[i].from - cases[i].to) / 50.f;
        const Vec3 p = units[i]->GetObject().Position();
        EXPECT_NEAR(p.x, cases[i].from.x - step.x, 1e-4f) << "unit " << i;
        EXPECT_NEAR(p.z, cases[i].from.z - step.z, 1e-4f) << "unit " << i;
    }
    EXPECT_EQ(w.Flags(), w.AllFlags(true));

    w.Step(49);  // moves 2 to 50
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Vec3 p = units[i]->GetObject().Position();
        EXPECT_NEAR(p.x, cases[i].to.x, 1e-3f) << "unit " << i;
        EXPECT_FLOAT_EQ(p.y, cases[i].to.y) << "unit " << i;
        EXPECT_NEAR(p.z, cases[i].to.z, 1e-3f) << "unit " << i;
    }
    EXPECT_EQ(w.Flags(), w.AllFlags(true));
    EXPECT_FALSE(w.Running().isRunningActivate) << "not before the last unit's routine ends";

    w.Step();
    EXPECT_EQ(w.Flags(), w.AllFlags(false));
    EXPECT_TRUE(w.Running().isRunningActivate);
    EXPECT_NEAR(units[0]->GetObject().Position().z, cases[0].to.z, 1e-3f) << "no 51st move";
}

TEST(Running, AUnitGoneDuringTheStartStillLetsTheSquadGo) {
    RunWorld w;
    auto units = w.Units();
    w.ClickPlay();
    w.Step(10);
    w.Scene().Destroy(units.back()->GetObject());  // the roster's last unit
    w.Step(40);
    EXPECT_TRUE(w.Running().isRunningActivate);
}

TEST(Running, APressDuringTheFirstStartAnimatesButMovesNothing) {
    RunWorld w;
    w.ClickPlay();
    w.Step(10);
    const Vec3 parent = w.Parent();
    w.Input().FeedPointerDown(w.Centre());
    w.Step();
    EXPECT_EQ(w.Flags(), w.AllFlags(true));
    w.Step(39);
    EXPECT_EQ(w.Parent(), parent) << "the squad cannot be moved before the start has ended";
    EXPECT_TRUE(w.Running().isRunningActivate);
    EXPECT_EQ(w.Flags(), w.AllFlags(false)) << "the routines' end clears the flags of the press";

    w.Step(30);  // still held
    EXPECT_LT(w.Parent().z, parent.z);
    EXPECT_EQ(w.Flags(), w.AllFlags(false)) << "until the next press";
}

TEST(Running, HoldingRunsForwardAndReleasingStopsAtOnce) {
    RunWorld w;
    w.StartRun();
    // Units a bonus adds on the way stay kinematic until the next press.
    const auto start = w.Units();
    const Vec3 parent = w.Parent(), target = w.Target();
    w.Input().FeedPointerDown(w.Centre());
    w.Step(120);  // held still: forward only
    const float run = w.Settings().charactersSpeed * 120.f / 60.f;
    EXPECT_NEAR(w.Target().z, target.z - run, 1e-3f);
    EXPECT_FLOAT_EQ(w.Target().x, target.x);
    EXPECT_LT(w.Parent().z, parent.z - run * 0.9f);
    EXPECT_GT(w.Parent().z, w.Target().z) << "the parent follows with a lag";
    EXPECT_FLOAT_EQ(w.Parent().x, parent.x);
    EXPECT_EQ(w.Flags(), w.AllFlags(true));
    for (auto* u : start) EXPECT_FALSE(u->rigidBody->IsKinematic());

    w.Input().FeedPointerUp(w.Centre());
    w.Step();
    const Vec3 stopped = w.Parent(), stoppedTarget = w.Target();
    EXPECT_EQ(w.Flags(), w.AllFlags(false));
    w.Step(30);
    EXPECT_EQ(w.Parent(), stopped);
    EXPECT_EQ(w.Target(), stoppedTarget);
    EXPECT_LT(w.Target().z, stopped.z) << "short of the target by the follow lag";
    for (auto* u : w.Units()) EXPECT_FALSE(u->rigidBody->IsKinematic()) << "every unit, the added ones too";
}

TEST(Running, TheParentStaysWithinItsBoundsWhileTheTargetDrifts) {
    // A drag across the screen's width spans the bounds; the camera looks
    // down the course, so the screen's left is world +x.
    struct Case {
        const char* name;
        float towardX;  // screen x the finger goes to, in screen widths
        int bound;      // 0 lowest x, 1 highest x
    };
    const Case cases[] = {{"to the screen's left", 0.f, 1}, {"to the screen's right", 1.f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld w;
        w.StartRun();
        const Vec2 bounds = w.Settings().squadCenterBounds;
        const float bound = c.bound ? bounds.y : bounds.x;
        const float width = w.ScreenSize().x;
        auto& input = w.Input();
        // Two strokes from the middle to the edge: a whole width, the whole span.
        for (int stroke = 0; stroke < 2; ++stroke) {
            input.FeedPointerDown({width * 0.5f, 480.f});
            w.Step();
            input.FeedPointerMove({width * c.towardX, 480.f});
            w.Step(60);
            input.FeedPointerUp({width * c.towardX, 480.f});
            w.Step();
            EXPECT_FLOAT_EQ(w.Parent().x, bound) << "stroke " << stroke;
        }
        EXPECT_NEAR(w.Target().x, 2.f * bound, 0.1f) << "the target is never clamped";

        // Back by a tenth of the width: the target is still outside, the
        // parent stays on the bound.
        const float back = c.bound ? 0.1f : -0.1f;
        input.FeedPointerDown({width * c.towardX, 480.f});
        w.Step();
        input.FeedPointerMove({width * (c.towardX + back), 480.f});
        w.Step(60);
        ASSERT_GT(std::fabs(w.Target().x), std::fabs(bound));
        EXPECT_FLOAT_EQ(w.Parent().x, bound);
        // On across the screen: the target comes inside, the parent with it.
        input.FeedPointerMove({width * (1.f - c.towardX), 480.f});
        w.Step(60);
        ASSERT_LT(std::fabs(w.Target().x), std::fabs(bound));
        EXPECT_NEAR(w.Parent().x, w.Target().x, 0.01f);
    }
}

TEST(Running, AnEmptyRosterStartsNothingAndKeepsTheFlag) {
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before ? "flag set by an earlier level" : "first run");
        RunWorld w;
        w.Running().isRunningActivate = before;
        w.Squad().characters.clear();
        w.ClickPlay();
        w.Step(60);
        EXPECT_EQ(w.Running().isRunningActivate, before);
    }
}

TEST(Running, TheWholeSquadDeadStopsTheRunInAnyState) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "in the lobby");
        RunWorld w;
        if (running) {
            w.StartRun();
            w.Input().FeedPointerDown(w.Centre());
            w.Step(10);
        } else {
            w.Running().isRunningActivate = true;
        }
        w.Squad().AllCharactersIsDead.Raise();
        EXPECT_FALSE(w.Running().isRunningActivate);
        EXPECT_EQ(w.Flags(), w.AllFlags(false));
        for (auto* u : w.Units()) EXPECT_FALSE(u->rigidBody->IsKinematic());
        const Vec3 parent = w.Parent();
        w.Step(30);  // a finger may still be down
        EXPECT_EQ(w.Parent(), parent);
    }
}

TEST(Running, ThePlayTapsReleaseDoesNotStopTheStart) {
    RunWorld w;
    const auto widgets = engine::UIWidgets::Collect(w.Scene(), engine::UIWidgets::ScreenSize(w.Scene()));
    Vec2 play{-1.f};
    for (const auto& widget : widgets)
        if (widget.button && widget.object->Name() == "PlayButton") play = widget.rect.Center();
    ASSERT_GE(play.x, 0.f);
    auto& input = w.Input();
    input.FeedPointerDown(play);
    w.Step();
    input.FeedPointerUp(play);
    w.Step();
    ASSERT_EQ(w.Levels().state, game::EnumLevelState::Running);
    w.Step(5);
    EXPECT_EQ(w.Flags(), w.AllFlags(true)) << "the release belongs to the button";
    w.Step(45);
    EXPECT_TRUE(w.Running().isRunningActivate);
}

TEST(Running, RunKeysAndThePointerAreOneHold) {
    RunWorld w;
    auto& input = w.Input();
    int presses = 0;
    auto counter = w.game.Find<game::InputFeature>()->OnButtonDown.Subscribe([&](Vec3) { ++presses; });
    input.FeedKeyDown("w");
    w.Step(5);
    input.FeedKeyUp("w");
    w.Step();
    EXPECT_EQ(presses, 0) << "the keys leave the lobby's board alone";

    w.StartRun();
    const Vec3 target = w.Target();
    input.FeedKeyDown("w");
    w.Step(60);
    EXPECT_EQ(w.Flags(), w.AllFlags(true));
    EXPECT_NEAR(w.Target().z, target.z - w.Settings().charactersSpeed, 1e-3f);

    // A finger joining and leaving the held key is neither a press nor a release.
    input.FeedPointerDown(w.Centre());
    w.Step(5);
    input.FeedPointerUp(w.Centre());
    w.Step(5);
    EXPECT_EQ(w.Flags(), w.AllFlags(true));

    // Left steers toward the screen's left: world +x here.
    const float x = w.Target().x;
    input.FeedKeyDown("left");
    w.Step(30);
    EXPECT_GT(w.Target().x, x + 0.5f);
    input.FeedKeyUp("left");
    input.FeedKeyDown("d");
    w.Step(30);
    EXPECT_NEAR(w.Target().x, x, 0.05f) << "right undoes left";

    input.FeedKeyUp("w");
    input.FeedKeyUp("d");
    w.Step();
    EXPECT_EQ(w.Flags(), w.AllFlags(false));
    const Vec3 stopped = w.Parent();
    w.Step(10);
    EXPECT_EQ(w.Parent(), stopped);
}
