/*
 * Steps a small scene frame by frame to check punch, shake and fade tweens: their path, their
 * exact end value, and how they stop. A tween is created through the engine, advanced by stepping
 * the world, and watched through its handle, which turns inactive once the tween has completed,
 * been killed or lost its target. Loops that wait for a tween carry a frame limit, so a tween that
 * never ends fails the test instead of hanging it. Log captures check the errors the engine
 * reports instead of throwing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "TweenTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Tween;
using engine::TweenLogLevel;
using engine::Vec3;
using tween_test::TweenWorld;
using tween_test::VolumeSource;

namespace {

// ------------------------------------------------------------------- punch

struct PunchCase {
    // Becomes part of the generated test name, so it may hold only letters, digits and
    // underscores, and must be unique within its suite.
    const char* name;
    int vibrato;
    float elasticity;
    // Whether x is expected to dip under its start value between swings.
    bool swingsBelowStart;
};

class PunchScale : public TweenWorld, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchScale, OvershootsByPunchThenEndsExactlyAtStartScale) {
    const PunchCase& c = GetParam();
    // The axes differ from one another, so a scale restored to the wrong axis, or to 1, would
    // show.
    const Vec3 start{2.f, 1.5f, 3.f};
    target.SetLocalScale(start);
    const Vec3 punch{0.5f, 0.25f, 0.f};
    Tween t = tweens.PunchScale(target, punch, 0.5f, c.vibrato, c.elasticity);

    float maxX = start.x, minX = start.x;
    int completions = 0;
    t.OnComplete([&] { ++completions; });
    // At 240 steps a second the 0.5 s punch takes about 120 steps, fine enough to catch the peak
    // of a swing; 240 is only the cap.
    for (int i = 0; i < 240 && t.IsActive(); ++i) {
        w.Step(1, 1.f / 240.f);
        // The frame that ends the tween is left out of the extremes, as its value is checked
        // exactly after the loop.
        if (!t.IsActive()) break;
        const Vec3 s = target.LocalScale();
        maxX = std::max(maxX, s.x);
        minX = std::min(minX, s.x);
        EXPECT_FLOAT_EQ(s.z, start.z) << "an axis without punch must not move";
    }
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(target.LocalScale(), start) << "must end exactly at the start scale";
    // On x the peak should be near 2 + 0.5 = 2.5.
    EXPECT_NEAR(maxX, start.x + punch.x, 0.05f) << "the first swing reaches the full punch";
    // An elastic punch must swing back below 1.9; the others may return to 2 but not pass it.
    if (c.swingsBelowStart)
        EXPECT_LT(minX, start.x - 0.1f);
    else
        EXPECT_GE(minX, start.x);
}

// Elasticity 0 removes the backward swing, and so does a single swing whatever its elasticity. A
// vibrato of 0 is expected to act like 1.
INSTANTIATE_TEST_SUITE_P(Shapes, PunchScale,
                         ::testing::Values(PunchCase{"Elastic", 10, 1.f, true},
                                           PunchCase{"Stiff", 10, 0.f, false},
                                           PunchCase{"OneSwing", 1, 1.f, false},
                                           PunchCase{"VibratoBelowOneIsOne", 0, 1.f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// ------------------------------------------------------------------- shake

TEST_F(TweenWorld, ShakeStaysWithinStrengthAndEndsAtStartScale) {
    const Vec3 start{1.f, 1.f, 1.f};
    const Vec3 strength{0.3f, 0.1f, 0.f};
    Tween t = tweens.ShakeScale(target, 0.5f, strength);
    bool moved = false;
    while (t.IsActive()) {
        w.Step();
        const Vec3 d = target.LocalScale() - start;
        // Without this a shake that never moved would pass all the bounds below.
        moved = moved || std::abs(d.x) > 0.05f;
        EXPECT_LE(std::abs(d.x), strength.x + 1e-5f);
        EXPECT_LE(std::abs(d.y), strength.y + 1e-5f);
        EXPECT_EQ(d.z, 0.f);
        // 0.5 s is about 30 frames, so 100 is reached only if the tween fails to end.
        ASSERT_LT(w.scene.GetTime().frameCount, 100u);
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(target.LocalScale(), start);
}

// The largest swing in the last tenth of a long shake: it dies down with
// fadeOut, keeps the full strength without; both end on the start scale.
TEST(ShakeScale, WithoutFadeOutTheSwingsKeepTheirStrength) {
    const struct {
        bool fadeOut;
        // Limits on the largest offset on one axis. With fade-out a tenth of the strength may
        // remain at most, 0.1 * 0.04 = 0.004; without it at least half the strength, 0.02, must
        // still be seen.
        float leastLateSwing, mostLateSwing;
    } cases[] = {{true, 0.f, 0.1f * 0.04f + 1e-5f}, {false, 0.02f, 0.04f + 1e-5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fadeOut ? "fade-out" : "no fade-out");
        testing_support::TestWorld w;
        auto& tweens = w.scene.AddSystem<engine::TweenEngine>();
        tweens.Init(true, true, engine::TweenLogLevel::ErrorsOnly);
        engine::Object& target = w.scene.CreateObject("Bike");
        engine::Tween t = tweens.ShakeScale(target, 100.f, Vec3(0.04f), 10, 10.f, c.fadeOut);
        float late = 0.f;
        for (int frame = 0; t.IsActive(); ++frame) {
            w.Step(1, 0.05f);
            const Vec3 d = target.LocalScale() - Vec3(1.f);
            // 100 s at 0.05 s a frame is 2000 frames, so the last tenth begins at frame 1800. The
            // limit of 2100 leaves room for rounding.
            if (frame >= 1800) late = std::max({late, std::abs(d.x), std::abs(d.y), std::abs(d.z)});
            ASSERT_LT(frame, 2100);
        }
        EXPECT_GE(late, c.leastLateSwing);
        EXPECT_LE(late, c.mostLateSwing);
        EXPECT_EQ(target.LocalScale(), Vec3(1.f));
    }
}

// The path depends on the scene's seed only, not on how the frames fall.
TEST(ShakeScale, SameSeedReplaysTheSamePath) {
    auto path = [](std::uint32_t seed, float dt) {
        testing_support::TestWorld w;
        w.scene.GetRandom().Seed(seed);
        auto& tweens = w.scene.AddSystem<engine::TweenEngine>();
        engine::Object& o = w.scene.CreateObject("Shaken");
        tweens.ShakeScale(o, 1.f, Vec3{1.f}, 5, 90.f);
        std::vector<Vec3> samples;
        // Frames per 0.1 s, so both frame rates are sampled at the same moments: 6 frames at 1/60
        // and 3 at 1/30. Adding 0.5 rounds to the nearest count, as the division may land just
        // under a whole number.
        const int stride = static_cast<int>(0.1f / dt + 0.5f);
        // Nine samples, from 0.1 to 0.9 s, stop before the 1 s shake ends, where paths from
        // different seeds would meet at the start scale.
        for (int i = 1; i <= 9 * stride; ++i) {
            w.Step(1, dt);
            if (i % stride == 0) samples.push_back(o.LocalScale());
        }
        return samples;
    };
    const auto a = path(7, 1.f / 60.f);
    const auto b = path(7, 1.f / 30.f);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The frame times are summed in different steps, so the samples agree closely but not bit
        // for bit.
        EXPECT_NEAR(a[i].x, b[i].x, 1e-3f) << "sample " << i;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-3f) << "sample " << i;
    }
    // Index 2 is the sample at 0.3 s, well inside the shake.
    EXPECT_NE(path(8, 1.f / 60.f)[2], a[2]) << "another seed shakes differently";
}

// -------------------------------------------------------------------- fade

TEST_F(TweenWorld, FadeCompletesOnceWithTheFinalValue) {
    auto& source = target.AddComponent<VolumeSource>();
    source.volume = 0.8f;
    std::vector<float> atCompletion;
    Tween t = tweens.Fade(
        &source, [&] { return source.volume; }, [&](float v) { source.volume = v; }, 0.2f, 0.5f);
    std::uint64_t completedFrame = 0;
    t.OnComplete([&] {
        atCompletion.push_back(source.volume);
        completedFrame = w.scene.GetTime().frameCount;
    });

    // 15 frames are 0.25 s of 0.5 s, so the volume is midway between 0.8 and 0.2, at 0.5. One
    // frame moves it by about 0.02, which the tolerance covers.
    w.Step(15);  // half way
    EXPECT_NEAR(source.volume, 0.5f, 0.03f);
    RunOut(t);
    // Steps on after the end, so a second callback or a later write to the volume would be
    // noticed.
    w.Step(10);
    ASSERT_EQ(atCompletion.size(), 1u);
    // The callback must run after the last write: it already sees exactly 0.2, not the value of
    // the frame before.
    EXPECT_EQ(atCompletion[0], 0.2f);
    EXPECT_EQ(source.volume, 0.2f);
    EXPECT_EQ(completedFrame, 30u) << "0.5 s at 60 fps ends on frame 30, float rounding notwithstanding";
}

TEST_F(TweenWorld, FadeWithoutSetterIsRefused) {
    LogCapture log;
    // The refusal still returns a handle that can be queried; it is simply not active.
    Tween t = tweens.Fade(
        nullptr, [] { return 0.f; }, nullptr, 1.f, 1.f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "setter"));
}

// ----------------------------------------------------- target removed early

enum class Kind { Punch, Shake, Fade };
struct RemovedCase {
    const char* name;
    Kind kind;
    // Decides only whether the drop is reported: the tween goes away in both modes, but an error
    // is logged when this is false.
    bool safeMode;
};

class RemovedTarget : public TweenWorld, public ::testing::WithParamInterface<RemovedCase> {};

// Run under the sanitizer build: a tween that touched its removed target
// would be a use after free there.
TEST_P(RemovedTarget, TweenIsDroppedWithoutTouchingIt) {
    const RemovedCase& c = GetParam();
    // The mode is set before the tween is made, so the whole run happens under it.
    tweens.Init(true, c.safeMode, TweenLogLevel::ErrorsOnly);
    // The component sits on the target, so destroying the target takes away the fade's owner too.
    // The fade's lambdas keep this raw pointer and must not be called after that.
    auto* source = &target.AddComponent<VolumeSource>();
    Tween t;
    switch (c.kind) {
        case Kind::Punch:
            t = tweens.PunchScale(target, Vec3{0.5f}, 0.5f);
            break;
        case Kind::Shake:
            t = tweens.ShakeScale(target, 0.5f, Vec3{0.5f});
            break;
        case Kind::Fade:
            t = tweens.Fade(
                source, [source] { return source->volume; }, [source](float v) { source->volume = v; }, 0.f,
                0.5f);
            break;
    }
    bool completed = false;
    t.OnComplete([&] { completed = true; });
    // Lets the tween get under way first, so that it is dropped in the middle of its run.
    w.Step(5);
    // Capturing starts only here, so the messages counted come from the removal and not from the
    // setup.
    LogCapture log;
    w.scene.Destroy(target);
    // 60 frames are twice the tween's length, so a tween that was merely detached would have
    // completed and set the flag.
    w.Step(60);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveTweens(), 0u);
    EXPECT_EQ(log.Contains(LogLevel::Error, "removed"), !c.safeMode);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RemovedTarget,
                         ::testing::Values(RemovedCase{"Punch", Kind::Punch, true},
                                           RemovedCase{"Shake", Kind::Shake, true},
                                           RemovedCase{"FadeOwner", Kind::Fade, true},
                                           RemovedCase{"PunchUnsafeLogs", Kind::Punch, false},
                                           RemovedCase{"FadeUnsafeLogs", Kind::Fade, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TweenWorld, SafeModeContainsAThrowingCallback) {
    LogCapture log;
    float value = 0.f;
    Tween t = tweens.Fade(
        nullptr, [&] { return value; },
        [&](float v) {
            value = v;
            // The first part of the fade passes normally, so the exception comes from a running
            // tween and not from its first frame.
            if (v > 0.5f) throw std::runtime_error("volume out of range");
        },
        1.f, 0.5f);
    // The exception must stay inside the engine: stepping goes on, the tween is ended, and the
    // exception's own text reaches the log.
    EXPECT_NO_THROW(w.Step(60));
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "volume out of range"));
}

// -------------------------------------------------------------------- kill

struct KillCase {
    const char* name;
    // Passed on to Kill(): true jumps to the end value and runs the callback, false leaves
    // everything where it stands.
    bool complete;
};

class Kill : public TweenWorld, public ::testing::WithParamInterface<KillCase> {};

TEST_P(Kill, StopsAndCompletesOnlyWhenAsked) {
    const bool complete = GetParam().complete;
    float volume = 1.f;
    int punchDone = 0, fadeDone = 0;
    Tween punch = tweens.PunchScale(target, Vec3{1.f}, 1.f, 2).OnComplete([&] { ++punchDone; });
    Tween fade = tweens
                     .Fade(
                         nullptr, [&] { return volume; }, [&](float v) { volume = v; }, 0.f, 1.f)
                     .OnComplete([&] { ++fadeDone; });
    w.Step(10);
    // Both values are noted before the kill, since a plain kill has to leave them untouched
    // through the 60 frames that follow.
    const Vec3 midScale = target.LocalScale();
    const float midVolume = volume;
    // If the punch happened to be at its start scale here, the plain and the completing kill could
    // not be told apart.
    ASSERT_NE(midScale, Vec3{1.f});

    punch.Kill(complete);
    fade.Kill(complete);
    punch.Kill(complete);  // a second kill is a no-op
    w.Step(60);

    EXPECT_FALSE(punch.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(punchDone, complete ? 1 : 0);
    EXPECT_EQ(fadeDone, complete ? 1 : 0);
    // A punch ends where it began, at 1, whereas a completed fade ends at its target of 0.
    EXPECT_EQ(target.LocalScale(), complete ? Vec3{1.f} : midScale);
    EXPECT_EQ(volume, complete ? 0.f : midVolume);
}

INSTANTIATE_TEST_SUITE_P(Modes, Kill,
                         ::testing::Values(KillCase{"Plain", false}, KillCase{"Completing", true}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(TweenWorld, KillBeforeTheFirstFrameCompletesFromTheCurrentScale) {
    // A scale other than 1 shows that the start is taken from the object even though no frame has
    // run: completing must leave 3.
    target.SetLocalScale(Vec3{3.f});
    Tween t = tweens.PunchScale(target, Vec3{1.f}, 1.f);
    t.Kill(true);
    EXPECT_EQ(target.LocalScale(), Vec3{3.f});
}

TEST_F(TweenWorld, KillTweensOfStopsOnlyThatTarget) {
    engine::Object& other = w.scene.CreateObject("Other");
    float volume = 1.f;
    Tween a = tweens.PunchScale(target, Vec3{1.f}, 1.f);
    Tween b = tweens.PunchScale(other, Vec3{1.f}, 1.f);
    Tween c = tweens.Fade(
        &target.AddComponent<VolumeSource>(), [&] { return volume; }, [&](float v) { volume = v; }, 0.f, 1.f);
    w.Step(3);
    // Only the punch on target counts. It is completed as well as stopped, which is why the scale
    // is back at 1 below.
    EXPECT_EQ(tweens.KillTweensOf(target, true), 1);
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    EXPECT_TRUE(c.IsActive()) << "a fade belongs to its owner component, not to a scale target";
    EXPECT_EQ(target.LocalScale(), Vec3{1.f});
}

TEST_F(TweenWorld, TweenMadeInACallbackStartsNextFrame) {
    Tween second;
    // With a duration of 0 the first tween completes within the first step, so its callback adds a
    // tween while the engine is still updating. The new handle goes to a variable outside the
    // callback so that it can be checked afterwards.
    Tween first = tweens.PunchScale(target, Vec3{1.f}, 0.f).OnComplete([&] {
        second = tweens.PunchScale(target, Vec3{1.f}, 1.f, 1);
    });
    w.Step();
    EXPECT_FALSE(first.IsActive());
    ASSERT_TRUE(second.IsActive());
    EXPECT_EQ(target.LocalScale(), Vec3{1.f}) << "the new tween has not advanced yet";
    w.Step();
    // With a vibrato of 1 there is a single swing, upward, so one more frame must lift x above 1.
    EXPECT_GT(target.LocalScale().x, 1.f);
}

}  // namespace
