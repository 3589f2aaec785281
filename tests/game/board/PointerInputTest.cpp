// The pointer turned into the generic and the board event families, driven
// through the Input system and stepped frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "EventTape.h"
#include "game/flow/ProgressKeys.h"
#include "support/BoardWorld.h"

using board_test::EventTape;
using testing_support::BoardWorld;

namespace {
using Lines = std::vector<std::string>;

// A spot on the board where no unit stands (between cells 4 and 5, upper half).
engine::Vec2 EmptySpot(BoardWorld& w) {
    return w.ScreenOf({0.8f, 0.f, 0.8f});
}

// One frame of pointer input: "d<cell>" press on that cell's unit, "de"
// press on the empty spot, "u" release, "" nothing; several letters joined by
// "+" are all fed before the same frame.
// A release is fed where the pointer last was.
void Feed(BoardWorld& w, const std::string& frame) {
    engine::Vec2 at = w.input->MousePosition();
    std::size_t start = 0;
    while (start < frame.size()) {
        const std::size_t end = frame.find('+', start);
        const std::string a = frame.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (a == "u") {
            w.input->FeedPointerUp(at);
        } else if (a == "de") {
            at = EmptySpot(w);
            w.input->FeedPointerDown(at);
        } else if (a.size() == 2 && a[0] == 'd') {
            at = w.ScreenOfUnitOn(a[1] - '0');
            w.input->FeedPointerDown(at);
        }
        start = end == std::string::npos ? frame.size() : end + 1;
    }
}
}  // namespace

TEST(PointerEvents, FamiliesAreRaisedInTheirOrderWithinAFrame) {
    // Each case: setup frames (not recorded), then recorded frames with the
    // events each must raise, generic family before board family.
    struct Case {
        const char* name;
        std::vector<std::string> setup;
        std::vector<std::string> frames;
        std::vector<Lines> expected;
    };
    const Case cases[] = {
        {"press on a unit", {}, {"d0"}, {{"input.down", "input.drag", "board.down u0", "board.drag u0"}}},
        {"holding a unit", {"d0"}, {""}, {{"input.drag", "board.drag u0"}}},
        // The release frame carries the unit to the release point first (a
        // board drag, never a second generic one), then drops it.
        {"release while holding a unit", {"d0"}, {"u"}, {{"input.up", "board.drag u0", "board.up u0"}}},
        {"press on empty ground", {}, {"de"}, {{"input.down", "input.drag"}}},
        {"release with no unit held", {"de"}, {"u", ""}, {{"input.up"}, {}}},
        {"press and release in one frame: the press, then the release a frame later",
         {},
         {"d0+u", "", ""},
         {{"input.down", "input.drag", "board.down u0", "board.drag u0"},
          {"input.up", "board.drag u0", "board.up u0"},
          {}}},
        {"release and a new press in one frame close the old gesture first",
         {"d0"},
         {"u+d1"},
         {{"input.up", "board.up u0", "input.down", "input.drag", "board.down u1", "board.drag u1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.Start({0, 1});
        EventTape tape(w);
        for (const auto& f : c.setup) {
            Feed(w, f);
            w.Step();
        }
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            tape.Clear();
            Feed(w, c.frames[i]);
            w.Step();
            EXPECT_EQ(tape.Pointer(), c.expected[i]);
        }
    }
}

TEST(PointerEvents, PickUpRaisesTheDraggedUnitBeforeTheGrab) {
    BoardWorld w;
    w.Start({0});
    EventTape tape(w);
    w.PressOn(0);
    EXPECT_EQ(tape.Only({"board."}),
              (Lines{"board.changeDragged u0", "board.grab u0 null", "board.down u0", "board.drag u0"}));
    // The press frame's generic drag carries no movement.
    ASSERT_EQ(tape.drags.size(), 1u);
    EXPECT_EQ(tape.drags[0].delta, engine::Vec3(0.f));
    EXPECT_FALSE(tape.drags[0].moved);
}

TEST(PointerEvents, OnlyAChangeOfScreenXCountsAsMovedSideways) {
    // Screen offsets from the press point, one per frame after the press.
    struct Case {
        const char* name;
        std::vector<engine::Vec2> moves;
        std::vector<bool> moved;  // press frame first
        bool vertical;            // every move is along screen y alone
    };
    const Case cases[] = {
        {"vertical only", {{0.f, 40.f}, {0.f, 90.f}, {0.f, -30.f}}, {false, false, false, false}, true},
        {"sideways, still, sideways with a vertical part",
         {{30.f, 0.f}, {30.f, 0.f}, {-20.f, 25.f}},
         {false, true, false, true},
         false},
        {"less than the sideways threshold", {{0.004f, 40.f}}, {false, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.Start();
        EventTape tape(w);
        const engine::Vec2 from = EmptySpot(w);
        w.PressAt(from);
        for (const auto& m : c.moves) w.MoveTo(from + m);
        std::vector<bool> moved;
        for (const auto& d : tape.drags) moved.push_back(d.moved);
        EXPECT_EQ(moved, c.moved);
        if (!c.vertical) continue;
        // A vertical screen move is a world move along z alone (the camera
        // looks straight down with +z up the screen).
        for (std::size_t i = 1; i < tape.drags.size(); ++i) {
            EXPECT_NEAR(tape.drags[i].delta.x, 0.f, 1e-5f) << "drag " << i;
            EXPECT_NE(tape.drags[i].delta.z, 0.f) << "drag " << i;
        }
    }
}

TEST(PointerEvents, ResetSlideOnlyAfterAReleaseWithANegativeSlideTimer) {
    struct Case {
        float slideTimer;
        int beforeRelease;
        int afterRelease;
    };
    // Two drag frames before the first release (timer still 0.1), then a
    // second press with three more drag frames: four drag frames in all.
    const Case cases[] = {{-1.f, 0, 4}, {-0.01f, 0, 4}, {0.f, 0, 0}, {0.5f, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slideTimer);
        BoardWorld::Options o;
        o.logic.slideTimer = c.slideTimer;
        BoardWorld w(o);
        w.Start();
        EventTape tape(w);
        const engine::Vec2 at = EmptySpot(w);
        w.PressAt(at);
        w.MoveTo(at + engine::Vec2(10.f, 0.f));
        EXPECT_EQ(static_cast<int>(tape.Only({"input.resetSlide"}).size()), c.beforeRelease);
        w.Release();
        tape.Clear();
        w.PressAt(at);
        w.Step(3);
        EXPECT_EQ(static_cast<int>(tape.Only({"input.resetSlide"}).size()), c.afterRelease);
        // Raised before the frame's drag.
        if (c.afterRelease > 0) {
            EXPECT_EQ(tape.lines[1], "input.resetSlide");
            EXPECT_EQ(tape.lines[2], "input.drag");
        }
    }
}

TEST(PointerEvents, DepthOfPressAndDragPointsIsCorrectedByTheWorldZWithinVerticalBounds) {
    // zPos 10 is the camera's height: the pointer's world point at depth zPos
    // lies on the ground plane at world z. verticalBounds are (-2.6, 2.6).
    struct Case {
        float z;
        float depth;
    };
    const Case cases[] = {
        {0.f, 10.f - 1.39965f},                 // exactly 0: 1.39965, not 1.4
        {1.f, 8.95f},                           // 10 - (1 * -0.25 * 1.4 + 1.4)
        {-1.f, 8.25f},          {2.6f, 9.51f},  // on the upper bound
        {4.f, 9.51f},                           // beyond it: as if on it
        {-2.6f, 7.69f},                         // on the lower bound
        {-4.f, 7.69f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        BoardWorld w;
        w.Start();
        EXPECT_NEAR(w.InputLogic().GetZPositionCorrection({0.5f, 3.f, c.z}), c.depth, 1e-5f);
        if (c.z == 0.f) continue;  // a pixel's world z is never exactly 0 after the conversion
        EventTape tape(w);
        w.PressAt(w.ScreenOf({0.5f, 0.f, c.z}));
        w.Release();
        ASSERT_EQ(tape.downPoints.size(), 1u);
        ASSERT_EQ(tape.drags.size(), 1u);
        ASSERT_EQ(tape.upPoints.size(), 1u);
        EXPECT_NEAR(BoardWorld::kCameraHeight - tape.downPoints[0].y, c.depth, 1e-4f);
        EXPECT_NEAR(BoardWorld::kCameraHeight - tape.drags[0].point.y, c.depth, 1e-4f);
        // The release point is taken at zPos itself.
        EXPECT_NEAR(tape.upPoints[0].y, 0.f, 1e-4f);
        EXPECT_NEAR(tape.upPoints[0].z, c.z, 1e-4f);
    }
}

TEST(PointerEvents, DeveloperKeyHStoresTheFifthLevelIndex) {
    BoardWorld w;
    w.Start();
    game::keys::CompleteLevels.Write(w.store, 1);
    w.input->FeedKeyDown("g");
    w.Step();
    EXPECT_EQ(game::keys::CompleteLevels.Read(w.store), 1);
    w.input->FeedKeyDown("h");
    w.Step();
    EXPECT_EQ(game::keys::CompleteLevels.Read(w.store), 4);
}
