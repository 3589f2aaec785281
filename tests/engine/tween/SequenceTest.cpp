/*
 * Checks how a sequence lays tweens out on one timeline and what becomes of them when it is killed
 * or misused. The fixture's fades drive plain floats and record their name and scene time in a
 * shared list as they complete, so tests can compare both order and timing. Sequences are filled
 * before the world is stepped, since one that has begun playing takes no more tweens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenTestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

using engine::Sequence;
using engine::Tween;
using engine::Vec3;
using tween_test::TweenWorld;

namespace {

// A sequence of fades over plain floats that notes when each one ends.
class SequenceWorld : public TweenWorld {
protected:
    // The getter and setter hold value by reference, so the float must outlive the tween; the
    // tests pass the fixture's own members. With a null owner the fade is tied to no component.
    Tween Fade(float& value, float to, float duration, const std::string& name) {
        return tweens
            .Fade(
                nullptr, [&value] { return value; }, [&value](float v) { value = v; }, to, duration)
            .OnComplete([this, name] {
                ended.push_back({name, static_cast<float>(w.scene.GetTime().time)});
            });
    }
    struct End {
        std::string name;
        float time;
    };
    std::vector<End> ended;
    float a = 0.f, b = 0.f, c = 0.f;
};

TEST_F(SequenceWorld, AppendJoinAndIntervalPlaceTweensOnOneTimeline) {
    Sequence s = tweens.CreateSequence();
    s.Append(Fade(a, 1.f, 0.2f, "a"))
        .AppendInterval(0.1f)
        .Append(Fade(b, 1.f, 0.2f, "b"))
        .Join(Fade(c, 1.f, 0.1f, "c"));
    s.OnComplete([&] { ended.push_back({"sequence", static_cast<float>(w.scene.GetTime().time)}); });
    // 0.2 + 0.1 + 0.2 = 0.5. The joined c starts together with b at 0.3 and ends at 0.4, before b
    // does, so it adds no length.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);

    // Stops just short of b's start at 0.3; the three frames stepped below then carry the time
    // past it.
    w.StepUntil([&] { return w.scene.GetTime().time >= 0.28; });
    EXPECT_EQ(b, 0.f) << "b waits for the interval";
    b = 0.5f;  // read as b's start value when the sequence reaches it
    w.Step(3);
    EXPECT_GT(b, 0.5f);
    w.StepUntil([&] { return !s.IsActive(); });

    ASSERT_EQ(ended.size(), 4u);
    const char* order[] = {"a", "c", "b", "sequence"};
    const float at[] = {0.2f, 0.4f, 0.5f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(ended[i].name, order[i]);
        // Callbacks fire on frame boundaries, so a time may be off by about a frame.
        EXPECT_NEAR(ended[i].time, at[i], 1.5f / 60.f) << order[i];
    }
    EXPECT_EQ(a, 1.f);
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(c, 1.f);
}

TEST_F(SequenceWorld, KillCompletingFinishesPendingTweensInOrder) {
    Sequence s = tweens.CreateSequence();
    s.Append(Fade(a, 1.f, 0.2f, "a")).Append(Fade(b, 1.f, 0.2f, "b"));
    s.OnComplete([&] { ended.push_back({"sequence", 0.f}); });
    w.Step(3);
    // After three frames a is part way and b has not begun. Both still jump to their end values
    // and call back, and the sequence's own callback comes last.
    s.Kill(true);
    ASSERT_EQ(ended.size(), 3u);
    EXPECT_EQ(ended[0].name, "a");
    EXPECT_EQ(ended[1].name, "b");
    EXPECT_EQ(ended[2].name, "sequence");
    EXPECT_EQ(b, 1.f);
    EXPECT_EQ(tweens.ActiveTweens(), 0u);
}

TEST_F(SequenceWorld, PlainKillStopsItsTweensWithoutCallbacks) {
    Sequence s = tweens.CreateSequence();
    Tween first = Fade(a, 1.f, 0.2f, "a");
    s.Append(first).Append(Fade(b, 1.f, 0.2f, "b"));
    w.Step(3);
    s.Kill();
    // 30 frames are 0.5 s, longer than the whole 0.4 s sequence, so b would have moved had
    // anything survived the kill.
    w.Step(30);
    EXPECT_FALSE(first.IsActive());
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(b, 0.f);
}

TEST_F(SequenceWorld, MisplacedTweensAreRefused) {
    engine::LogCapture log;
    Tween playing = Fade(a, 1.f, 1.f, "playing");
    w.Step();
    Sequence s = tweens.CreateSequence();
    s.Append(playing);  // already playing on its own
    Tween fresh = Fade(b, 1.f, 0.2f, "fresh");
    s.Append(fresh);
    tweens.CreateSequence().Append(fresh);  // already in s
    // One refusal for the tween already playing and one for fresh, which has a place in s. The
    // length of 0.2 shows that only fresh was taken, and once.
    EXPECT_EQ(log.Count("join a sequence"), 2);
    EXPECT_FLOAT_EQ(s.Duration(), 0.2f);
    w.Step();
    s.Append(Fade(c, 1.f, 0.2f, "late"));  // s has begun playing
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "begun playing"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.2f);
}

TEST_F(SequenceWorld, PunchInASequenceDroppedWhenItsTargetGoes) {
    Sequence s = tweens.CreateSequence();
    s.Append(tweens.PunchScale(target, Vec3{1.f}, 0.3f)).Append(Fade(a, 1.f, 0.2f, "a"));
    w.Step(3);
    w.scene.Destroy(target);
    // Losing the punch must not stop the sequence: it plays on to a, whose callback is the one
    // recorded.
    w.StepUntil([&] { return !s.IsActive(); });
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].name, "a");
}

}  // namespace
