// The one hold of the pointer and the run keys behind the generic pointer
// events: when it begins and ends, and where its screen point stands.
#include <gtest/gtest.h>

#include <vector>

#include "game/board/PointerHold.h"

namespace {
// One frame in: pointer state ("" none, "d" down and held, "h" held, "t"
// down and up within the frame), pointer x, run key, steer; and out: began,
// ended, point x.
struct Frame {
    const char* pointer;
    float x;
    bool runKey;
    int steer;
    bool down, up;
    float expectX;
};
// A 540-wide screen at 0.1 s frames: a steer key moves the point 40.5 px.
constexpr float kSteer = game::PointerHold::kSteerWidthsPerSecond * 540.f * 0.1f;
}  // namespace

TEST(PointerHold, PointerAndKeysMakeOneHold) {
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    const Case cases[] = {
        {"the pointer alone is followed exactly",
         {{"d", 100.f, false, 0, true, false, 100.f},
          {"h", 130.25f, false, 0, false, false, 130.25f},
          {"", 131.f, false, 0, false, true, 131.f}}},
        {"a tap within one frame ends in the next",
         {{"t", 50.f, false, 0, true, false, 50.f}, {"", 50.f, false, 0, false, true, 50.f}}},
        {"a press again between two frames is a new press",
         {{"d", 50.f, false, 0, true, false, 50.f}, {"d", 300.f, false, 0, true, false, 300.f}}},
        {"a key hold starts at the centre and steers in screen terms",
         {{"", 0.f, true, 0, true, false, 270.f},
          {"", 0.f, true, -1, false, false, 270.f - kSteer},
          {"", 0.f, true, 1, false, false, 270.f},
          {"", 0.f, false, 0, false, true, 270.f}}},
        {"steering never leaves the screen",
         {{"", 0.f, true, 1, true, false, 270.f + kSteer},
          {"", 0.f, true, 1, false, false, 270.f + 2 * kSteer},
          {"", 0.f, true, 1, false, false, 270.f + 3 * kSteer},
          {"", 0.f, true, 1, false, false, 270.f + 4 * kSteer},
          {"", 0.f, true, 1, false, false, 270.f + 5 * kSteer},
          {"", 0.f, true, 1, false, false, 270.f + 6 * kSteer},
          {"", 0.f, true, 1, false, false, 540.f},
          {"", 0.f, true, -1, false, false, 540.f - kSteer}}},
        {"a finger joining a key hold carries on without a jump",
         {{"", 0.f, true, 0, true, false, 270.f},
          {"d", 400.f, true, 0, false, false, 270.f},
          {"h", 410.f, true, 0, false, false, 280.f},
          {"", 410.f, true, 0, false, false, 280.f},
          {"", 0.f, false, 0, false, true, 280.f}}},
        {"a key joining a finger's hold: no press, no release",
         {{"d", 100.f, false, 0, true, false, 100.f},
          {"h", 100.f, true, 0, false, false, 100.f},
          {"", 200.f, true, 0, false, false, 200.f},  // let go at 200
          {"", 250.f, true, -1, false, false, 200.f - kSteer},
          {"", 250.f, false, 0, false, true, 200.f - kSteer}}},
        {"steering with a finger down moves the point off the finger",
         {{"d", 100.f, false, 0, true, false, 100.f},
          {"h", 120.f, false, 1, false, false, 120.f + kSteer},
          {"h", 130.f, false, 0, false, false, 130.f + kSteer}}},
        {"steering alone is no hold", {{"", 0.f, false, 1, false, false, 0.f}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::PointerHold hold;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            const std::string p = f.pointer;
            game::PointerHold::Frame in;
            in.pointerDown = p == "d" || p == "t";
            in.pointerHeld = p == "d" || p == "h";
            in.pointer = {f.x, 300.f};
            in.runKey = f.runKey;
            in.steer = f.steer;
            in.screen = {540.f, 960.f};
            in.deltaTime = 0.1f;
            const auto out = hold.Next(in);
            EXPECT_EQ(out.down, f.down) << "frame " << i;
            EXPECT_EQ(out.up, f.up) << "frame " << i;
            if (out.down || out.up || hold.Active())
                EXPECT_FLOAT_EQ(out.position.x, f.expectX) << "frame " << i;
        }
    }
}
