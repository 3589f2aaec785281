// The camera logic: the shot for each level state, the fly-over from the
// board to the run camera, the reset after a level, and the squad centre.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "game/flow/LevelsFeature.h"
#include "game/presentation/CameraFeature.h"
#include "game/presentation/CameraMoveLogic.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/CharactersFeature.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::Vec3;
using game::EnumLevelState;

namespace {
constexpr float kEps = 1e-4f;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One default shot. The position is local to the poses' parent, so the first one stands at (1, 8,
// 7) in the world, not at (0, 8, 9).
struct Pose {
    Vec3 position, euler;
};
// Board, run, fight and dance shots, behind the squad looking down the course.
const std::array<Pose, 4> kDefaults = {{
    {{0.f, 8.f, 9.f}, {55.f, 180.f, 0.f}},
    {{0.f, 4.5f, 6.5f}, {35.f, 180.f, 0.f}},
    {{0.f, 10.f, 12.f}, {45.f, 180.f, 0.f}},
    {{0.f, 1.6f, 4.5f}, {10.f, 180.f, 0.f}},
}};
// The pose holders hang under a moved parent: defaults are world poses.
const Vec3 kPosesParent{1.f, 0.f, -2.f};

// The camera's scene without the rig's brain: the logic alone decides which
// virtual cameras are on, where they stand and what they track.
struct CameraWorld : testing_support::TestWorld {
    // Wires the feature's references and lists before the logic is added to the same rig object.
    // Pose, virtual camera and cams entry share one index throughout: 0 board, 1 run, 2 fight, 3
    // dance.
    CameraWorld() {
        scene.BeginBuild();
        levels = &scene.CreateObject("Levels").AddComponent<game::LevelsFeature>();
        squad = &scene.CreateObject("Characters").AddComponent<game::CharactersFeature>();
        center = &scene.CreateObject("SquadCenter");
        mergeCenter = &scene.CreateObject("MergeCenter");
        mergeCenter->SetPosition({0.f, 0.f, 3.f});
        button = &scene.CreateObject("PlayButton");
        Object& rig = scene.CreateObject("Rig");
        feature = &rig.AddComponent<game::CameraFeature>();
        feature->squadCenterTransform = center;
        feature->mergeCenterTransform = mergeCenter;
        feature->startButton = button;
        Object& poses = scene.CreateObject("Poses");
        poses.SetPosition(kPosesParent);
        for (std::size_t i = 0; i < kDefaults.size(); ++i) {
            Object& pose = poses.AddChild("Pose" + std::to_string(i));
            pose.SetLocalPosition(kDefaults[i].position);
            pose.SetEuler(kDefaults[i].euler);
            feature->defaultMergeCamTransform.push_back(&pose);
            Object& o = scene.CreateObject("Virtual" + std::to_string(i));
            // The camera takes the pose's world position, since it has no parent of its own. The
            // angles can be copied unchanged because the poses' parent is moved but not turned.
            o.SetPosition(pose.Position());
            o.SetEuler(kDefaults[i].euler);
            cams[i] = &o.AddComponent<engine::VirtualCamera>();
            feature->virtualCameras.push_back(cams[i]);
            // Only the board camera starts switched on.
            o.SetActive(i == 0);
        }
        logic = &rig.AddComponent<game::CameraMoveLogic>();
        scene.EndBuild();
        Step();  // the level flow's first frame announces Lobby
    }

    Object& Cam(std::size_t i) const { return cams[i]->GetObject(); }
    // Puts the unit into the squad's list directly, in call order. The order matters, because the
    // squad centre takes its height from the first unit still present.
    Object& AddUnit(const Vec3& at) {
        Object& o = scene.CreateObject("Unit");
        o.SetPosition(at);
        squad->characters.emplace_back(&o.AddComponent<game::CharacterRefs>());
        return o;
    }

    // What the logic may touch, to compare before and after.
    struct Shot {
        std::array<bool, 4> on{};
        std::array<Object*, 4> follow{}, lookAt{};
        std::array<Vec3, 4> position{};
        Vec3 center{0.f};
        bool button = false;
        // Compares floats exactly, which suits values that must not have been touched at all.
        // Rotations are not part of a shot; the DisableAll test checks those.
        bool operator==(const Shot&) const = default;
    };
    Shot Take() const {
        Shot s;
        for (std::size_t i = 0; i < 4; ++i) {
            s.on[i] = Cam(i).ActiveSelf();
            s.follow[i] = cams[i]->follow.Get();
            s.lookAt[i] = cams[i]->lookAt.Get();
            s.position[i] = Cam(i).Position();
        }
        s.center = center->Position();
        s.button = button->ActiveSelf();
        return s;
    }

    game::LevelsFeature* levels;
    game::CharactersFeature* squad;
    game::CameraFeature* feature;
    game::CameraMoveLogic* logic;
    Object* center;
    Object* mergeCenter;
    Object* button;
    std::array<engine::VirtualCamera*, 4> cams{};
};

// Adding the parent's position is enough because the parent has no rotation or scale: camera 1
// belongs at (1, 4.5, 4.5).
Vec3 DefaultPosition(std::size_t i) {
    return kPosesParent + kDefaults[i].position;
}
}  // namespace

// Each case describes only the difference from the shot taken before the change, so everything it
// does not mention must stay as it was. That covers cameras, targets, positions, the squad centre
// and the button.
TEST(CameraMoveLogic, EachLevelStateSwitchesItsShotAndTheRestChangeNothing) {
    using Shot = CameraWorld::Shot;
    struct Case {
        EnumLevelState state;
        bool buttonBefore;
        std::function<void(Shot&, const CameraWorld&)> expect;  // edits the shot from before
        bool startsFlyOver = false;
    };
    const auto nothing = [](Shot&, const CameraWorld&) {};
    const Case cases[] = {
        {EnumLevelState::None, true, nothing},
        {EnumLevelState::Lobby, false, nothing},
        {EnumLevelState::LevelFailed, true, nothing},
        {EnumLevelState::Merge, false, nothing},
        // The fly-over starts; nothing is switched yet, camera 0 aims at the squad.
        {EnumLevelState::Running, true, [](Shot& s, const CameraWorld& w) { s.lookAt[0] = w.center; }, true},
        {EnumLevelState::Fight, true,
         [](Shot& s, const CameraWorld& w) {
             // The run camera is not mentioned, so it must stay on and keep following: the fight
             // shot is switched on in addition to it.
             s.on[2] = true;
             s.follow[2] = w.center;
             s.button = false;
         }},
        {EnumLevelState::FinalDance, true,
         [](Shot& s, const CameraWorld& w) {
             s.on[3] = true;
             s.follow[3] = w.center;
             s.button = false;
         }},
        {EnumLevelState::LevelComplete, false,
         [](Shot& s, const CameraWorld& w) {
             // The full reset: only the board camera is on, nothing is followed and every camera
             // is back on its default position. Only camera 0 gets a new look-at target, the merge
             // centre.
             for (std::size_t i = 0; i < 4; ++i) {
                 s.on[i] = i == 0;
                 s.follow[i] = nullptr;
                 s.position[i] = DefaultPosition(i);
             }
             s.lookAt[0] = w.mergeCenter;
             s.center = Vec3(0.f);
             s.button = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::ToString(c.state)));
        CameraWorld w;
        // Mid-level: the run camera on and following, moved off its default,
        // the squad centre down the course.
        w.Cam(1).SetActive(true);
        w.cams[1]->follow = w.center;
        w.Cam(1).SetPosition({5.f, 5.f, -20.f});
        w.center->SetPosition({0.f, 0.5f, -30.f});
        // Fight and FinalDance start with the button on and LevelComplete with it off, the
        // opposite of what they must leave, so a missing switch shows up.
        w.button->SetActive(c.buttonBefore);
        const Shot before = w.Take();
        Shot want = before;
        c.expect(want, w);

        // Listeners run inside this call, so the shot is compared without running a frame.
        w.levels->ChangeState(c.state);
        EXPECT_TRUE(w.Take() == want);
        // The fly-over is the only routine expected here, so the count tells whether one was
        // started.
        EXPECT_EQ(w.scene.Routines().ActiveCount(), c.startsFlyOver ? 1u : 0u);
        if (want == before) {
            // Forty frames outlast the thirty of a fly-over, so one started by mistake would have
            // switched the run camera on by then.
            w.Step(40);  // nor later: no hidden fly-over
            EXPECT_TRUE(w.Take() == want);
        }
    }
}

// Each frame covers a hundredth of the way from camera 0 to camera 1, and after thirty the move
// ends 30% along. From (1, 8, 7) toward (1, 4.5, 4.5) a step is (0, -0.035, -0.025), which ends at
// (1, 6.95, 6.25). The rest of the change is left to switching the run camera on.
TEST(CameraMoveLogic, FlyOverTakesThirtyHundredthsOverThirtyFramesThenTheRunCameraComesOn) {
    // Also with another state announced mid-way: later changes do not stop it.
    for (const bool lobbyMidWay : {false, true}) {
        SCOPED_TRACE(lobbyMidWay ? "Lobby announced in frame 5" : "undisturbed");
        testing_support::Journal journal;  // outlives the world's probe
        CameraWorld w;
        ASSERT_TRUE(w.button->ActiveSelf());
        const Vec3 start = w.Cam(0).Position();
        // Worked out before the run starts, since camera 0 moves from the first frame on.
        const Vec3 step = (w.Cam(1).Position() - start) / 100.f;
        // The run is announced from inside a frame, as a press arrives: the
        // first step is taken at the end of that same frame.
        auto& press = w.scene.CreateObject("Press").AddComponent<testing_support::Probe>(journal, "press");
        // The next Step runs this frame, so it matches frame 1 of the loop below, and first + 4
        // matches frame 5.
        const std::uint64_t first = w.scene.GetTime().frameCount + 1;
        press.onUpdate = [&](testing_support::Probe& p) {
            const std::uint64_t now = p.GetScene().GetTime().frameCount;
            if (now == first) w.levels->ChangeState(EnumLevelState::Running);
            if (lobbyMidWay && now == first + 4) w.levels->ChangeState(EnumLevelState::Lobby);
        };
        for (int frame = 1; frame <= 30; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            w.Step();
            EXPECT_EQ(w.cams[0]->lookAt.Get(), w.center);
            ExpectNear(w.Cam(0).Position(), start + step * static_cast<float>(frame));
            // The run camera comes on and the button goes off in the same frame as the last step,
            // not one later.
            const bool done = frame == 30;
            EXPECT_EQ(w.Cam(1).ActiveSelf(), done);
            EXPECT_EQ(w.button->ActiveSelf(), !done) << "the button is left alone until the end";
        }
        EXPECT_EQ(w.cams[1]->follow.Get(), w.center);
        EXPECT_TRUE(w.Cam(0).ActiveSelf()) << "camera 0 stays on";
        // Ten more frames must add nothing: the camera holds at 30% and the routine has ended.
        w.Step(10);
        ExpectNear(w.Cam(0).Position(), start + (w.Cam(1).Position() - start) * 0.3f, 1e-3f);
        EXPECT_EQ(w.scene.Routines().ActiveCount(), 0u);
    }
}

// Every camera is first put out of place in each respect, so a setting left alone is noticed.
// Unlike the reset on LevelComplete, this call leaves camera 0 off too, and it takes effect
// without a frame being run.
TEST(CameraMoveLogic, DisableAllPutsEveryCameraOnItsDefaultPoseOffAndKeepsLookAts) {
    CameraWorld w;
    for (std::size_t i = 0; i < 4; ++i) {
        w.Cam(i).SetActive(true);
        w.Cam(i).SetPosition({3.f * static_cast<float>(i), -1.f, -50.f});
        w.Cam(i).SetEuler({5.f, 10.f * static_cast<float>(i), 20.f});
        w.cams[i]->follow = w.center;
        w.cams[i]->lookAt = w.mergeCenter;
    }
    w.center->SetPosition({0.f, 0.4f, -80.f});
    w.logic->DisableAll();
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("camera " + std::to_string(i));
        EXPECT_FALSE(w.Cam(i).ActiveSelf());
        ExpectNear(w.Cam(i).Position(), DefaultPosition(i));
        // Measures the angle between the two rotations, because different Euler triples can
        // describe the same turn.
        EXPECT_LT(engine::math::Angle(w.Cam(i).Rotation(), engine::math::Euler(kDefaults[i].euler)), 0.01f);
        EXPECT_FALSE(w.cams[i]->follow);
        EXPECT_EQ(w.cams[i]->lookAt.Get(), w.mergeCenter);
    }
    ExpectNear(w.center->Position(), Vec3(0.f));
}

// The centre has x 0, the height of the first unit present, and a z midway between the lowest and
// highest z. For the first case that is (-10 + -4) / 2 = -7, with height 0.5 from the first unit
// rather than the tallest. With units at z 2 and 6 the lowest stays 0, giving 3 instead of 4.
TEST(CameraMoveLogic, SquadCentreIsOnTheCentreLineHalfWayAlongTheSquad) {
    struct Case {
        const char* what;
        std::vector<Vec3> units;
        Vec3 centre;
        bool firstDestroyed = false;
    };
    const Case cases[] = {
        {"three units down the course",
         {{0.f, 0.5f, -10.f}, {1.f, 0.f, -4.f}, {-1.f, 0.9f, -7.f}},
         {0.f, 0.5f, -7.f}},
        // minZ starts at 0, so it never rises to the nearest unit.
        {"all at positive z", {{2.f, 0.3f, 2.f}, {-3.f, 0.f, 6.f}}, {0.f, 0.3f, 3.f}},
        {"a single unit", {{3.f, 0.2f, -5.f}}, {0.f, 0.2f, -5.f}},
        {"a removed first unit reads as absent",
         {{0.f, 9.f, -40.f}, {0.f, 0.4f, -2.f}, {0.f, 0.f, -6.f}},
         {0.f, 0.4f, -4.f},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraWorld w;
        for (const Vec3& at : c.units) w.AddUnit(at);
        if (c.firstDestroyed) {
            // The test leaves the list entry in place, so the logic has to skip a reference whose
            // object is gone and take the height from the second unit.
            w.scene.Destroy(w.squad->characters.front()->GetObject());
            w.Step();
        }
        ExpectNear(w.logic->GetSquadCenterPosition(), c.centre);
    }
}

// The share of the gap covered in one frame is dt times 20, limited to 1. At 1/60 s that is a
// third, which takes the centre from (2, 0, 5) to about (1.33, 0.17, 1). At 1/10 s the product is
// 2, and the centre stops on the target.
TEST(CameraMoveLogic, SquadCentreTracksByFrameTimeTimesTwentyOnlyWhileRunningOrFighting) {
    struct Case {
        EnumLevelState state;
        float dt;
        float share;  // of the gap to the target covered in the frame
        int units = 3;
        // Unlike a case with no units, the list still has entries here, but none with a living
        // object; the centre must stay put in both.
        bool destroyUnits = false;
    };
    const Case cases[] = {
        {EnumLevelState::Running, 1.f / 60.f, 1.f / 3.f},
        {EnumLevelState::Fight, 1.f / 30.f, 2.f / 3.f},
        {EnumLevelState::Running, 1.f / 20.f, 1.f},
        {EnumLevelState::Fight, 1.f / 10.f, 1.f},  // clamped: no overshoot
        {EnumLevelState::Lobby, 1.f / 60.f, 0.f},
        {EnumLevelState::FinalDance, 1.f / 60.f, 0.f},
        {EnumLevelState::LevelComplete, 1.f / 60.f, 0.f},
        {EnumLevelState::Running, 1.f / 60.f, 0.f, 0},
        {EnumLevelState::Running, 1.f / 60.f, 0.f, 3, true},
    };
    // What the three units below give: x 0, the first unit's height, and z midway between -10 and
    // -4.
    const Vec3 target{0.f, 0.5f, -7.f};
    const Vec3 from{2.f, 0.f, 5.f};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::ToString(c.state)) + " dt " + std::to_string(c.dt) + " units " +
                     std::to_string(c.units) + (c.destroyUnits ? " removed" : ""));
        CameraWorld w;
        const Vec3 units[] = {{0.f, 0.5f, -10.f}, {1.f, 0.f, -4.f}, {-1.f, 0.f, -7.f}};
        for (int i = 0; i < c.units; ++i) w.AddUnit(units[i]);
        if (c.destroyUnits) {
            for (auto& u : w.squad->characters) w.scene.Destroy(u->GetObject());
            w.Step();
        }
        // Set after the frame that removes the units, so that only the measured frame can move the
        // centre.
        w.center->SetPosition(from);
        // Announcing LevelComplete would itself put the centre at the origin and spoil the check
        // that tracking leaves it alone.
        w.levels->state = c.state;  // the tracking reads the state; no announce needed
        w.Step(1, c.dt);
        ExpectNear(w.center->Position(), from + (target - from) * c.share);
    }
}
