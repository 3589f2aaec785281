// The sun: its turn to the run pose after the play button, one step per
// frame, and its snap back to the start-up pose in the lobby.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/DirectionalLight.h"
#include "engine/ui/UIButton.h"
#include "game/economy/PlayLevelButtonFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/presentation/DirectionLightFeature.h"
#include "game/presentation/DirectionLightLogic.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::Vec3;
using game::EnumLevelState;

namespace {
constexpr float kEps = 1e-3f;
const Vec3 kLobby{50.f, 20.f, 10.f};

// Angles compared on the circle: 390 and 30 are the same turn.
void ExpectAngles(const Vec3& got, const Vec3& want) {
    for (int i = 0; i < 3; ++i) {
        const float d = std::remainder(got[i] - want[i], 360.f);
        EXPECT_NEAR(d, 0.f, kEps) << "axis " << i << ": got " << got[i] << ", want " << want[i];
    }
}

struct SunWorld : testing_support::TestWorld {
    explicit SunWorld(float steps, float xEuler = 30.f, float yEuler = 40.f) {
        scene.BeginBuild();
        levels = &scene.CreateObject("Levels").AddComponent<game::LevelsFeature>();
        Object& btn = scene.CreateObject("PlayButton");
        button = &btn.AddComponent<engine::UIButton>();
        scene.CreateObject("PlayLevel").AddComponent<game::PlayLevelButtonFeature>().playLevelBtn = button;
        sun = &scene.CreateObject("Sun");
        sun->SetEuler(kLobby);
        sun->AddComponent<engine::DirectionalLight>();
        auto& light = sun->AddComponent<game::DirectionLightFeature>();
        light.directionLightTransform = sun;
        light.xEuler = xEuler;
        light.yEuler = yEuler;
        light.rotateStepsCount = steps;
        logic = &sun->AddComponent<game::DirectionLightLogic>();
        scene.EndBuild();
        Step();  // the level flow's first frame announces Lobby
    }
    game::LevelsFeature* levels;
    engine::UIButton* button;
    Object* sun;
    game::DirectionLightLogic* logic;
};
}  // namespace

TEST(DirectionLight, TurnsInEqualStepsOnePerFrameFromThePress) {
    struct Case {
        float steps;
        int taken;     // steps actually taken
        Vec3 perStep;  // change of (x, y, z) per step
    };
    const Case cases[] = {
        {10.f, 10, {-2.f, 4.f, 0.f}},  // 50 -> 30 about x, +40 about y
        {2.5f, 3, {-8.f, 16.f, 0.f}},  // a fractional count takes one more step and overshoots
        {0.f, 0, {}},
        {-3.f, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rotateStepsCount " + std::to_string(c.steps));
        SunWorld w(c.steps);
        ExpectAngles(w.logic->dirLightStartEuler, kLobby);
        ASSERT_TRUE(w.button->Click());
        // The first step is taken at the press, then one per frame.
        for (int frame = 0; frame < c.taken + 5; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            const float done = static_cast<float>(std::min(frame + 1, c.taken));
            ExpectAngles(w.sun->Euler(), kLobby + c.perStep * done);
            w.Step();
        }
        EXPECT_EQ(w.scene.Routines().ActiveCount(), 0u);
    }
}

TEST(DirectionLight, ASecondPressTurnsAgainFromWhereTheLightStands) {
    SunWorld w(4.f, 30.f, 40.f);
    w.button->Click();  // x steps of -5, y steps of +10
    w.Step();           // two steps in: x 40, y 40
    w.button->Click();  // from x 40: steps of -2.5, and y +10 again
    w.Step(5);
    ExpectAngles(w.sun->Euler(), {50.f - 20.f - 10.f, 20.f + 40.f + 40.f, 10.f});
}

TEST(DirectionLight, LobbyRestoresTheStartUpPoseAndOtherStatesLeaveIt) {
    SunWorld w(10.f);
    w.button->Click();
    w.Step(3);
    const Vec3 midTurn = w.sun->Euler();
    for (EnumLevelState s : {EnumLevelState::Fight, EnumLevelState::FinalDance, EnumLevelState::LevelComplete,
                             EnumLevelState::LevelFailed, EnumLevelState::None}) {
        w.levels->ChangeState(s);
        ExpectAngles(w.sun->Euler(), midTurn);
    }
    w.Step(20);
    w.button->Click();  // a second turn on top of the first
    w.Step(20);
    w.levels->ChangeState(EnumLevelState::Lobby);
    ExpectAngles(w.sun->Euler(), kLobby);
}

TEST(DirectionLight, DisabledLogicNeitherTurnsNorResets) {
    SunWorld w(5.f);
    w.logic->SetEnabled(false);
    w.button->Click();
    w.Step(10);
    ExpectAngles(w.sun->Euler(), kLobby);
    w.sun->SetEuler({20.f, 0.f, 0.f});
    w.levels->ChangeState(EnumLevelState::Lobby);
    ExpectAngles(w.sun->Euler(), {20.f, 0.f, 0.f});
    w.logic->SetEnabled(true);
    w.button->Click();
    // From x 20 toward 30 in 5 steps: +2 per step, one step at the press.
    EXPECT_NEAR(w.sun->Euler().x, 22.f, kEps) << "subscribed again, once";
}
