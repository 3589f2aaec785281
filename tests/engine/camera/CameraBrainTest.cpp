// The camera rig: which virtual camera the brain shows, how it blends and
// cuts between shots, and how a virtual camera tracks its targets.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "support/TestWorld.h"

using engine::Object;
using engine::Vec3;
using engine::VirtualCamera;

namespace {
constexpr float kEps = 1e-3f;
constexpr float kStep = testing_support::TestWorld::kStep;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Moves its object by `velocity` per second in the per-frame update, as the
// game moves the squad before the rig looks at it.
class Mover : public engine::Component {
public:
    Vec3 velocity{0.f};
    void OnUpdate() override {
        Object& o = GetObject();
        o.SetPosition(o.Position() + velocity * GetScene().GetTime().deltaTime);
    }
};

// A rendering camera with its brain and four virtual cameras at x = 0, 10,
// 20, 30 (each with a different lens), all off, listed in that order.
struct RigWorld : testing_support::TestWorld {
    // Both lists are filled in one pass, so index i means the same camera in cams and in
    // brain->cameras. Each object is switched off once its camera is attached, so a test begins
    // with nothing live and picks its cameras with On().
    RigWorld() {
        Object& main = scene.CreateObject("Main");
        main.SetTag("MainCamera");
        lens = &main.AddComponent<engine::Camera>();
        brain = &main.AddComponent<engine::CameraBrain>();
        for (int i = 0; i < 4; ++i) {
            Object& o = scene.CreateObject("Virtual" + std::to_string(i));
            o.SetPosition(Start(i));
            auto& cam = o.AddComponent<VirtualCamera>();
            cam.fieldOfView = 40.f + 5.f * static_cast<float>(i);
            o.SetActive(false);
            cams.push_back(&cam);
            brain->cameras.push_back(&cam);
        }
    }
    static Vec3 Start(int i) { return {10.f * static_cast<float>(i), 2.f, 0.f}; }
    void On(int i, bool on = true) { cams[static_cast<std::size_t>(i)]->GetObject().SetActive(on); }
    Vec3 View() const { return brain->GetObject().Position(); }

    engine::Camera* lens = nullptr;
    engine::CameraBrain* brain = nullptr;
    std::vector<VirtualCamera*> cams;
};

// Cubic ease with zero slope at 0 and 1, worked out here so that the expected values do not come
// from the engine. A quarter gives 0.15625, a half 0.5 and three quarters 0.84375.
float Smooth(float t) {
    return t * t * (3.f - 2.f * t);
}
}  // namespace

// The cases {1, 0} and {3, 1} switch the higher camera on first: the place in the brain's list
// decides, not which camera came on last. {0, 2} leaves a gap that must be skipped.
TEST(CameraBrain, ShowsTheLastLiveCameraOfItsList) {
    struct Case {
        std::vector<int> on;
        int shown;  // -1: none
    };
    const Case cases[] = {
        {{0}, 0}, {{0, 1}, 1}, {{0, 1, 2}, 2}, {{1, 0}, 1}, {{0, 2}, 2}, {{3, 1}, 3}, {{}, -1},
    };
    for (const Case& c : cases) {
        RigWorld w;
        w.brain->blendTime = 0.f;  // shown pose lands at once
        for (int i : c.on) w.On(i);
        w.Step();
        if (c.shown < 0) {
            EXPECT_EQ(w.brain->ShownCamera(), nullptr);
            ExpectNear(w.View(), Vec3(0.f));  // nothing live: the view stays put
            continue;
        }
        EXPECT_EQ(w.brain->ShownCamera(), w.cams[static_cast<std::size_t>(c.shown)]) << "shown " << c.shown;
        ExpectNear(w.View(), RigWorld::Start(c.shown));
        EXPECT_FLOAT_EQ(w.lens->fieldOfView, w.cams[static_cast<std::size_t>(c.shown)]->fieldOfView);
    }
}

TEST(CameraBrain, SkipsCamerasSwitchedOffOrDestroyed) {
    RigWorld w;
    w.brain->blendTime = 0.f;
    w.On(0);
    w.On(1);
    w.On(2);
    w.Step();
    ASSERT_EQ(w.brain->ShownCamera(), w.cams[2]);
    w.On(2, false);
    w.Step();
    EXPECT_EQ(w.brain->ShownCamera(), w.cams[1]);
    w.scene.Destroy(w.cams[1]->GetObject());
    w.Step();  // still there until the end of this frame
    w.Step();
    EXPECT_EQ(w.brain->ShownCamera(), w.cams[0]);
    ExpectNear(w.View(), RigWorld::Start(0));
}

TEST(CameraBrain, FirstShotCutsThenChangesBlendEasedInAndOut) {
    RigWorld w;
    ASSERT_FLOAT_EQ(w.brain->blendTime, 0.8f);
    w.On(0);
    w.Step();
    ExpectNear(w.View(), RigWorld::Start(0));
    EXPECT_FALSE(w.brain->IsBlending());

    w.On(1);
    const Vec3 a = RigWorld::Start(0), b = RigWorld::Start(1);
    // 0.2 s, 0.4 s (half way, eased to the middle), 0.6 s, then the end.
    for (int quarter = 1; quarter <= 3; ++quarter) {
        // At 60 steps a second the blend takes 48, so twelve are a quarter. After the first
        // quarter the view stands at x = 1.5625 and the lens at about 40.78, since both share one
        // eased fraction.
        w.Step(12);
        const float t = Smooth(0.25f * static_cast<float>(quarter));
        EXPECT_TRUE(w.brain->IsBlending()) << quarter;
        ExpectNear(w.View(), a + (b - a) * t);
        EXPECT_NEAR(w.lens->fieldOfView, 40.f + 5.f * t, kEps);
    }
    w.Step(12);
    EXPECT_FALSE(w.brain->IsBlending()) << "0.8 s after the change";
    ExpectNear(w.View(), b);
    EXPECT_FLOAT_EQ(w.lens->fieldOfView, 45.f);
}

TEST(CameraBrain, AChangeInMidBlendStartsFromTheCurrentView) {
    RigWorld w;
    w.On(0);
    w.Step();
    w.On(1);
    w.Step(24);
    const Vec3 middle = w.View();
    ExpectNear(middle, (RigWorld::Start(0) + RigWorld::Start(1)) * 0.5f);
    w.On(2);
    w.Step();
    // One frame into the new blend: still next to where the view was.
    EXPECT_LT(engine::math::Distance(w.View(), middle), 0.05f);
    // With the step above this makes 48: the new blend gets its full time, not what was left of
    // the old one.
    w.Step(47);
    ExpectNear(w.View(), RigWorld::Start(2));
}

TEST(CameraBrain, CutLandsOnTheShownCameraAtOnce) {
    RigWorld w;
    w.On(0);
    w.Step();
    // A cut asked for with the change...
    w.On(3);
    // No step has run since On(3), so the brain has not seen the change yet. The request must last
    // until the next step picks the new camera.
    w.brain->Cut();
    w.Step();
    EXPECT_FALSE(w.brain->IsBlending());
    ExpectNear(w.View(), RigWorld::Start(3));
    // ...and one that ends a blend already running.
    w.On(3, false);
    w.Step(5);
    ASSERT_TRUE(w.brain->IsBlending());
    w.brain->Cut();
    w.Step();
    EXPECT_FALSE(w.brain->IsBlending());
    ExpectNear(w.View(), RigWorld::Start(0));
}

TEST(VirtualCamera, FollowKeepsItsWorldOffsetInTheSameFrameTheTargetMoves) {
    RigWorld w;
    Object& target = w.scene.CreateObject("Target");
    target.SetPosition({0.f, 0.f, -5.f});
    target.SetEuler({0.f, 90.f, 0.f});  // turning the target does not turn the offset
    auto& mover = target.AddComponent<Mover>();
    // This is 0.1 per frame, a hundred times kEps, so a camera or brain that read the target's
    // position from the frame before would fail the checks in the loop.
    mover.velocity = {0.f, 0.f, -6.f};
    VirtualCamera& cam = *w.cams[1];
    cam.follow = &target;
    cam.followOffset = {0.f, 4.f, 6.f};
    w.On(1);
    for (int i = 0; i < 30; ++i) {
        w.Step();
        ExpectNear(cam.GetObject().Position(), target.Position() + cam.followOffset);
        ExpectNear(w.View(), target.Position() + cam.followOffset);
    }
}

TEST(VirtualCamera, DampedFollowClosesTheGapByTimeConstantAndSnapsWhenSwitchedOn) {
    RigWorld w;
    Object& target = w.scene.CreateObject("Target");
    VirtualCamera& cam = *w.cams[0];
    cam.follow = &target;
    cam.followOffset = {0.f, 0.f, 10.f};
    cam.damping = 0.5f;
    w.On(0);
    w.Step();
    ExpectNear(cam.GetObject().Position(), {0.f, 0.f, 10.f});  // switched on: lands at once

    target.SetPosition({6.f, 0.f, 0.f});
    w.Step();
    // Exponential approach, which covers the same share of the gap in the same time whatever the
    // frame length. One step with a constant of 0.5 s covers 1 - exp(-1/30), about 0.033, so x
    // goes from 0 to about 0.197.
    const float share = 1.f - std::exp(-kStep / 0.5f);
    ExpectNear(cam.GetObject().Position(), {6.f * share, 0.f, 10.f});
    w.Step(240);  // 4 s, eight time constants
    // What is left of the gap is 6 * exp(-8), about 0.002, which is more than kEps allows, hence
    // the wider tolerance.
    ExpectNear(cam.GetObject().Position(), {6.f, 0.f, 10.f}, 0.01f);

    // Off and on again somewhere else: no slow drift from the old place.
    w.On(0, false);
    target.SetPosition({-20.f, 0.f, 0.f});
    w.Step();
    {
        SCOPED_TRACE("an off camera is not moved");
        ExpectNear(cam.GetObject().Position(), {6.f, 0.f, 10.f}, 0.01f);
    }
    w.On(0);
    w.Step();
    // A damped step from the old place would cover only about 0.85 of the 26 units, so landing
    // exactly shows that switching on discards the old position.
    ExpectNear(cam.GetObject().Position(), {-20.f, 0.f, 10.f});
}

TEST(VirtualCamera, LookAtAimsItsForwardAtTheTarget) {
    RigWorld w;
    Object& target = w.scene.CreateObject("Target");
    target.SetPosition({3.f, -4.f, 12.f});
    VirtualCamera& cam = *w.cams[0];
    cam.lookAt = &target;
    w.On(0);
    w.Step();
    const Vec3 want = glm::normalize(target.Position() - RigWorld::Start(0));
    ExpectNear(cam.GetObject().Forward(), want);
    ExpectNear(w.brain->GetObject().Forward(), want);
    EXPECT_NEAR(glm::dot(cam.GetObject().Right(), engine::math::kUp), 0.f, kEps) << "no roll";
}

TEST(VirtualCamera, DestroyedTargetsReadAsAbsentAndTheCameraStaysPut) {
    RigWorld w;
    Object& follow = w.scene.CreateObject("Follow");
    Object& aim = w.scene.CreateObject("Aim");
    follow.SetPosition({0.f, 0.f, -8.f});
    aim.SetPosition({0.f, 0.f, -20.f});
    VirtualCamera& cam = *w.cams[0];
    cam.follow = &follow;
    cam.lookAt = &aim;
    cam.followOffset = {0.f, 3.f, 5.f};
    w.On(0);
    w.Step();
    // Recorded after one step, when the camera stands at follow plus offset, (0, 3, -3), and
    // before the targets go.
    const Vec3 position = cam.GetObject().Position();
    const Vec3 forward = cam.GetObject().Forward();
    w.scene.Destroy(follow);
    w.scene.Destroy(aim);
    w.Step(3);
    EXPECT_FALSE(cam.follow);
    EXPECT_FALSE(cam.lookAt);
    ExpectNear(cam.GetObject().Position(), position);
    ExpectNear(cam.GetObject().Forward(), forward);
    ExpectNear(w.View(), position);
}

TEST(VirtualCamera, ANewLookAtTargetTurnsTheAimEasedAndEndsOnTheLiveAim) {
    constexpr float kEase = 0.45f;  // 27 frames
    struct Case {
        const char* name;
        float aimEaseTime;
        bool snapMidway;  // switched off and on again after 5 frames
    };
    const Case cases[] = {
        {"eased turn", kEase, false},
        {"no easing: a rigid aim turns at once", 0.f, false},
        {"switched on again midway: lands on the aim at once", kEase, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigWorld w;
        Object& first = w.scene.CreateObject("First");
        // Seen from the camera the first target lies along +z and the second along +x, so the
        // change is a turn of 90 degrees.
        first.SetPosition(RigWorld::Start(0) + Vec3(0.f, 0.f, 10.f));
        Object& second = w.scene.CreateObject("Second");
        second.SetPosition(RigWorld::Start(0) + Vec3(10.f, 0.f, 0.f));
        VirtualCamera& cam = *w.cams[0];
        cam.aimEaseTime = c.aimEaseTime;
        cam.lookAt = &first;
        w.On(0);
        w.Step();
        ExpectNear(cam.GetObject().Forward(), engine::math::kForward);  // the first target: no turn

        cam.lookAt = &second;
        const int frames = static_cast<int>(std::ceil(kEase / kStep));
        for (int n = 1; n <= frames; ++n) {
            // Off and on with no step between, so the camera has to react to the switch itself; a
            // check of its state once a frame would miss it.
            if (c.snapMidway && n == 6) {
                w.On(0, false);
                w.On(0);
            }
            w.Step();
            // The turn starts at +z, so the z of the unit forward vector is the cosine of the
            // angle turned. Rounding can push it just past 1, where acos gives NaN, hence the
            // clamp.
            const float turned = std::acos(glm::clamp(cam.GetObject().Forward().z, -1.f, 1.f));
            float want = glm::half_pi<float>();
            // At frame 9 of 27 a third of the time has passed, the ease gives 0.259 and the
            // expected turn is about 23.3 degrees. Without easing, or from frame 6 on in the
            // snapped case, the full 90 degrees are expected.
            if (c.aimEaseTime > 0.f && !(c.snapMidway && n >= 6))
                want *= Smooth(std::min(static_cast<float>(n) * kStep / c.aimEaseTime, 1.f));
            EXPECT_NEAR(turned, want, kEps) << "frame " << n;
        }
        ExpectNear(cam.GetObject().Forward(), Vec3(1.f, 0.f, 0.f));
        // The same target moves a further 90 degrees round. One step must be enough to reach it,
        // because the ease belongs to a change of target and not to the target's movement.
        second.SetPosition(RigWorld::Start(0) + Vec3(0.f, 0.f, -10.f));
        w.Step();
        ExpectNear(cam.GetObject().Forward(), Vec3(0.f, 0.f, -1.f), kEps);  // then tracks rigidly
    }
}
