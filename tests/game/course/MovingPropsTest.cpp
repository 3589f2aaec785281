// The moving props: the drag marker that follows the finger sideways and
// springs back, the barrel that a unit sets rolling, and the bike's wobble.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/SquadMarker.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/tween/TweenEngine.h"
#include "game/battle/EnemyRefs.h"
#include "game/board/InputFeature.h"
#include "game/course/BikeShaker.h"
#include "game/course/LookAtPosition.h"
#include "game/course/LookAtTransformMover.h"
#include "game/course/RollingBarrel.h"
#include "game/flow/_GameSettings.h"
#include "game/squad/CharacterRefs.h"
#include "support/GameFixture.h"
#include "support/TestWorld.h"

namespace {

using game::LookAtTransformMover;

// A camera at the origin looking down +z, the input, the settings and a
// squad parent with the level templates' marker.
class MarkerWorld {
public:
    explicit MarkerWorld(float lerpCoeff = 8.f) : input(w.scene.AddSystem<engine::Input>()) {
        game::GameSettings settings{};
        settings.charactersLookAtLerpCoeff = lerpCoeff;
        w.scene.CreateObject("Settings").AddComponent<game::_GameSettings>(settings);
        engine::Object& eye = w.scene.CreateObject("Camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<engine::Camera>();
        feature = &w.scene.CreateObject("Input").AddComponent<game::InputFeature>();
        engine::Object& squad = w.scene.CreateObject("CharactersParent");
        squad.SetPosition({0.f, 0.f, 20.f});
        content::AddSquadMarker(squad);
        mover = game::LookAtPosition::instance(w.scene)->mover.Get();
    }

    // The screen point whose world point at the marker's depth lies dx to
    // the right of the screen centre's.
    engine::Vec2 Across(float dx) const {
        const engine::Vec3 centre =
            camera->ScreenToWorldPoint({kCentre.x, kCentre.y, LookAtTransformMover::kDepth});
        const engine::Vec3 p = camera->WorldToScreenPoint(centre + engine::Vec3(dx, 0.f, 0.f));
        return {p.x, p.y};
    }
    void Press(float dx = 0.f) {
        input.FeedPointerDown(Across(dx));
        w.Step();
    }
    void MoveTo(float dx, int frames = 1) {
        input.FeedPointerMove(Across(dx));
        w.Step(frames);
    }
    void Release() {
        input.FeedPointerUp(input.MousePosition());
        w.Step();
    }
    engine::Vec3 Local() const { return mover->GetObject().LocalPosition(); }

    static constexpr engine::Vec2 kCentre{270.f, 480.f};
    testing_support::TestWorld w;
    engine::Input& input;
    engine::Camera* camera = nullptr;
    game::InputFeature* feature = nullptr;
    LookAtTransformMover* mover = nullptr;
};

void ExpectLocal(const engine::Vec3& got, const engine::Vec3& want, float tolerance) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

}  // namespace

TEST(LookAtTransformMover, FollowsTheSidewaysDragWithinItsLimit) {
    // Pointer moves (world units at the marker's depth, from the press
    // point), each held for long enough to settle; where the marker rests.
    struct Case {
        const char* name;
        std::vector<float> drags;
        float settledX;
    };
    const Case cases[] = {
        {"short of the limit, right", {3.f}, 3.f},
        {"short of the limit, left", {-3.f}, -3.f},
        // The screen round trip carries float rounding: a hair either side.
        {"at the limit", {5.4995f}, 5.4995f},
        {"just past the limit", {5.5005f}, 0.f},
        {"past the limit after a drag within it", {3.f, 7.f}, 3.f},
        {"straight past the limit", {7.f}, 0.f},
        {"past it to the left, then back within", {-4.f, -8.f, -1.f}, -1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MarkerWorld m;
        m.Press();
        for (float d : c.drags) m.MoveTo(d, 240);
        ExpectLocal(m.Local(), {c.settledX, 0.f, LookAtTransformMover::kRestZ}, 1e-3f);
        EXPECT_TRUE(m.mover->isPressed);
    }
}

TEST(LookAtTransformMover, EachFramePullsAFrameTimesTheCoefficientOfTheWay) {
    // One drag frame from a marker off its rest line: y goes to 0, z to -10,
    // x toward the drag, by t = dt * coefficient (at most all the way).
    const struct {
        const char* name;
        float coeff;
        float t;
    } cases[] = {{"coefficient 8", 8.f, 8.f / 60.f}, {"a coefficient past one frame snaps", 100.f, 1.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MarkerWorld m(c.coeff);
        m.Press();
        const engine::Vec3 from{1.f, 2.f, -4.f};
        m.mover->GetObject().SetLocalPosition(from);
        m.MoveTo(3.f);
        const engine::Vec3 target{3.f, 0.f, LookAtTransformMover::kRestZ};
        ExpectLocal(m.Local(), from + (target - from) * c.t, 1e-4f);
    }
}

TEST(LookAtTransformMover, ComesBackAfterReleaseUntilANewPress) {
    MarkerWorld m;
    m.Press();
    m.MoveTo(4.f, 240);
    m.Release();
    EXPECT_FALSE(m.mover->isPressed);
    EXPECT_EQ(m.mover->deltaX, 0.f);
    // Closer to the rest point every frame, and still once within 0.05.
    float last = engine::math::Distance(m.Local(), LookAtTransformMover::RestPoint());
    int frames = 0;
    while (last > LookAtTransformMover::kArrived && frames < 600) {
        m.w.Step();
        const float now = engine::math::Distance(m.Local(), LookAtTransformMover::RestPoint());
        ASSERT_LT(now, last) << "frame " << frames;
        last = now;
        ++frames;
    }
    EXPECT_LE(last, LookAtTransformMover::kArrived);
    const engine::Vec3 stopped = m.Local();
    m.w.Step(30);
    EXPECT_EQ(m.Local(), stopped) << "the return stops within 0.05";

    // A new press during a return: from then on only the drag pulls.
    m.MoveTo(0.f);
    m.Press();
    m.MoveTo(4.f, 240);
    m.Release();
    m.w.Step(5);
    m.Press(0.f);
    const engine::Vec3 before = m.Local();
    m.MoveTo(2.f);
    const engine::Vec3 target{2.f, 0.f, LookAtTransformMover::kRestZ};
    ExpectLocal(m.Local(), before + (target - before) * (8.f / 60.f), 1e-4f);
}

TEST(LookAtTransformMover, AResetSlideMeasuresTheDragAfreshFromThePointer) {
    MarkerWorld m;
    m.Press();
    m.MoveTo(3.f, 240);
    m.feature->OnResetSlide.Raise();
    EXPECT_EQ(m.mover->deltaX, 0.f);
    m.w.Step(240);
    ExpectLocal(m.Local(), LookAtTransformMover::RestPoint(), 1e-3f);
    m.MoveTo(5.f, 240);
    ExpectLocal(m.Local(), {2.f, 0.f, LookAtTransformMover::kRestZ}, 1e-3f);
    // Outside a drag it changes nothing.
    m.Release();
    const engine::Vec3 start = m.mover->startPos;
    m.feature->OnResetSlide.Raise();
    EXPECT_EQ(m.mover->startPos, start);
}

TEST(RollingBarrel, OnlyAUnitSetsItRolling) {
    // What enters the shipped barrel's trigger volume, and whether it rolls.
    struct Case {
        const char* name;
        std::function<engine::Object&(engine::Scene&)> make;
        bool rolls;
    };
    const Case cases[] = {
        {"a unit",
         [](engine::Scene& s) -> engine::Object& {
             engine::Object& o = s.CreateObject("Unit");
             o.AddComponent<game::CharacterRefs>();
             return o;
         },
         true},
        {"an enemy",
         [](engine::Scene& s) -> engine::Object& {
             engine::Object& o = s.CreateObject("Enemy");
             o.AddComponent<game::EnemyRefs>();
             return o;
         },
         false},
        {"a prop", [](engine::Scene& s) -> engine::Object& { return s.CreateObject("Crate"); }, false},
        {"a limb below a unit",
         [](engine::Scene& s) -> engine::Object& {
             engine::Object& unit = s.CreateObject("Unit");
             unit.AddComponent<game::CharacterRefs>();
             return unit.AddChild("Arm");
         },
         false},
    };
    const float dt = 1.f / 60.f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        const auto& barrels = testing_support::ShippedAssets()->catalogue.props.barrels;
        engine::Object& root =
            w.scene.Instantiate(barrels.at("barrel"), nullptr, engine::Vec3(-3.f, 0.f, -70.f));
        root.SetLocalEuler({0.f, 90.f, 0.f});
        auto* barrel = root.GetComponent<game::RollingBarrel>();
        ASSERT_TRUE(barrel);
        w.Step();
        engine::Object& other = c.make(w.scene);
        barrel->OnTriggerEnter(other.AddComponent<engine::BoxCollider>(engine::Vec3(0.5f)));
        const engine::Vec3 start = root.Position();
        w.Step(30);
        EXPECT_EQ(barrel->isRolling, c.rolls);
        const engine::Vec3 moved = root.Position() - start;
        const engine::Vec3 expected =
            c.rolls ? root.Forward() * barrel->speed * dt * 30.f : engine::Vec3(0.f);
        EXPECT_NEAR(moved.x, expected.x, 1e-3f);
        EXPECT_NEAR(moved.z, expected.z, 1e-3f);
        EXPECT_EQ(moved.y, 0.f);
        for (std::size_t i = 0; i < barrel->animators.size(); ++i) {
            EXPECT_EQ(barrel->animators[i]->EnabledSelf(), c.rolls) << "animator " << i;
            EXPECT_EQ(barrel->rigBodies[i]->IsKinematic(), !c.rolls) << "body " << i;
        }
    }
}

TEST(BikeShaker, WobblesFromAFractionOfASecondAfterItsFirstFrameForGood) {
    testing_support::TestWorld w;
    auto& tweens = w.scene.AddSystem<engine::TweenEngine>();
    tweens.Init(true, true, engine::TweenLogLevel::ErrorsOnly);
    // The shipped bike, as spawning mounts it under a unit.
    engine::Object& bike =
        w.scene.Instantiate(testing_support::ShippedAssets()->equipment.at("bike")->equipmentPrefab);
    ASSERT_TRUE(bike.GetComponent<game::BikeShaker>());
    auto swing = [&] {
        const engine::Vec3 d = bike.LocalScale() - engine::Vec3(1.f);
        return std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)});
    };
    // First frame at 1/60 s; the shake starts 0.3 s after it.
    w.Step(18);
    EXPECT_EQ(swing(), 0.f) << "still at 0.3 s of game time";
    w.Step(2);
    EXPECT_GT(swing(), 0.f) << "wobbling by 0.33 s";
    // Late in its 1000 s it still swings the full 0.04, never more.
    float late = 0.f;
    for (int i = 0; i < 900; ++i) {
        w.Step(1, 1.f);
        EXPECT_LE(swing(), game::BikeShaker::kStrength + 1e-5f);
        if (i >= 850) late = std::max(late, swing());
    }
    EXPECT_GE(late, 0.02f);
}
