// Raw pointer events folded into one frame's down / held / up state.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "support/TestWorld.h"

namespace {
// The flags are independent, so one frame can show both edges at once: a press and release between
// two steps gives down and up true with held false.
struct FrameState {
    bool down, held, up;
    bool operator==(const FrameState&) const = default;
};
// EXPECT_EQ finds this operator through FrameState's namespace and prints readable flags when a
// case fails, where gtest would otherwise dump raw bytes.
std::ostream& operator<<(std::ostream& os, const FrameState& s) {
    return os << "{down " << s.down << ", held " << s.held << ", up " << s.up << "}";
}
}  // namespace

TEST(Input, EventsBeforeAFrameDecideThatFramesState) {
    // Each case: the events fed before each frame ("d" down, "m" move, "u"
    // up), and the state each frame must show.
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        std::vector<FrameState> expected;
    };
    // Held follows the last event before the step, while down and up record the edges passed on
    // the way. In "release then press" the first frame leaves the button held, so "ud" sets up,
    // then down, and ends held: all three are true. The empty frames matter too, as they show that
    // an edge is gone one step later.
    const Case cases[] = {
        {"press, hold, release",
         {"d", "", "u", ""},
         {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        {"press and release in one frame", {"du", ""}, {{true, false, true}, {false, false, false}}},
        {"release then press in one frame",
         {"d", "ud", ""},
         {{true, true, false}, {true, true, true}, {false, true, false}}},
        {"moves alone change nothing",
         {"mm", "d", "m"},
         {{false, false, false}, {true, true, false}, {false, true, false}}},
        {"a second down while held is not a new press",
         {"d", "d"},
         {{true, true, false}, {false, true, false}}},
        {"an up without a press is ignored", {"u", ""}, {{false, false, false}, {false, false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so a button left held by one case can't turn the next case's
        // press into a repeat.
        testing_support::TestWorld w;
        auto& input = w.scene.AddSystem<engine::Input>();
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            float x = 0.f;
            for (char e : c.frames[f]) {
                // x grows by 10 with each event and restarts every frame, so "mm" feeds x = 10 and
                // then 20. The moves really change the position, and the flags must still stay
                // false.
                const engine::Vec2 p{x += 10.f, 5.f};
                if (e == 'd') input.FeedPointerDown(p);
                if (e == 'm') input.FeedPointerMove(p);
                if (e == 'u') input.FeedPointerUp(p);
            }
            // Events are fed first and read back after the step, which turns them into this
            // frame's state. A frame with no events is stepped as well.
            w.Step();
            // The extra parentheses keep the macro from splitting its arguments at the commas
            // inside the braces.
            EXPECT_EQ(
                (FrameState{input.GetMouseButtonDown(), input.GetMouseButton(), input.GetMouseButtonUp()}),
                c.expected[f])
                << "frame " << f;
        }
    }
}

TEST(Input, PositionIsTheLastEventsAndKeysLastOneFrame) {
    testing_support::TestWorld w;
    auto& input = w.scene.AddSystem<engine::Input>();
    input.FeedPointerDown({10.f, 20.f});
    input.FeedPointerMove({30.f, 40.f});
    input.FeedKeyDown("h");
    // The move came after the press, so its position is the one to be read after this step.
    w.Step();
    EXPECT_EQ(input.MousePosition(), engine::Vec2(30.f, 40.f));
    EXPECT_TRUE(input.GetKeyDown("h"));
    EXPECT_FALSE(input.GetKeyDown("g"));
    // No events are fed before this second step, so the key's down edge must end while the
    // position, which is not an edge, must remain.
    w.Step();
    EXPECT_FALSE(input.GetKeyDown("h"));
    EXPECT_EQ(input.MousePosition(), engine::Vec2(30.f, 40.f)) << "the pointer stays where it was";
}

TEST(Input, KeysAreHeldFromTheirPressToTheirRelease) {
    // Each case: the key events fed before each frame ("d" down, "u" up),
    // and the state of the key each frame must show.
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        std::vector<FrameState> expected;
    };
    const Case cases[] = {
        {"press, hold, release",
         {"d", "", "u", ""},
         {{true, true, false}, {false, true, false}, {false, false, true}, {false, false, false}}},
        {"a tap within one frame is never held", {"du", ""}, {{true, false, true}, {false, false, false}}},
        {"release then press in one frame stays held",
         {"d", "ud", ""},
         {{true, true, false}, {true, true, true}, {false, true, false}}},
        {"key repeat is no new press",
         {"d", "d", "d"},
         {{true, true, false}, {false, true, false}, {false, true, false}}},
        {"a release without a press is ignored", {"u"}, {{false, false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        auto& input = w.scene.AddSystem<engine::Input>();
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            for (char e : c.frames[f]) {
                // Here "up" is the name of a key; the letters d and u choose between pressing and
                // releasing it.
                if (e == 'd') input.FeedKeyDown("up");
                if (e == 'u') input.FeedKeyUp("up");
            }
            // Fed after the tested key's own events and in every frame, so "w" is the last key
            // event before each step.
            input.FeedKeyDown("w");  // another key never changes this one
            w.Step();
            EXPECT_EQ((FrameState{input.GetKeyDown("up"), input.GetKey("up"), input.GetKeyUp("up")}),
                      c.expected[f])
                << "frame " << f;
        }
    }
}
