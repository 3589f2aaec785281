#pragma once
// The hold behind the generic pointer events: the pointer and the keyboard's
// run keys make one hold, so a key pressed while the finger is down (or the
// other way round) is neither a new press nor a release.
//
// Each frame Next() takes the frame's pointer (already cleared by the caller
// for a gesture that began on a widget) and keys and tells whether the hold
// began or ended in this frame, and where it stands on screen:
//  - the hold begins when the pointer goes down or a run key is held, and
//    ends in the first frame in which neither is (a tap within one frame is
//    a press in that frame and a release in the next);
//  - its screen point follows the pointer exactly while only the pointer
//    holds; a hold begun by a key starts at the screen's centre; the steer
//    keys move the point sideways, in screen terms, by kSteerWidthsPerSecond
//    screen widths a second; when the pointer joins or leaves, the point
//    carries on from where it was, without a jump;
//  - the point never leaves the screen sideways;
//  - a new pointer press with no run key held while the hold is on (its
//    release fell between two frames) is a new press: the caller closes the
//    old gesture first.
#include "engine/core/Math.h"

namespace game {

class PointerHold {
public:
    // How fast a steer key moves the hold's point, in screen widths a second.
    static constexpr float kSteerWidthsPerSecond = 0.75f;

    struct Frame {
        bool pointerDown = false;  // went down in this frame
        bool pointerHeld = false;  // held through this frame
        engine::Vec2 pointer{0.f};
        bool runKey = false;  // a run key held, or tapped in this frame
        int steer = 0;        // -1 left, +1 right, 0 none or both
        engine::Vec2 screen{0.f};
        float deltaTime = 0.f;
    };
    struct Sample {
        bool down = false;  // the hold began (or a new press replaced it)
        bool up = false;    // the hold ended
        engine::Vec2 position{0.f};
    };

    Sample Next(const Frame& f);
    bool Active() const { return active_; }

private:
    engine::Vec2 Place(const Frame& f);

    bool active_ = false;
    bool pointerIn_ = false;  // the pointer is part of the hold
    // The hold's point is (pointer when it is part of the hold) + offset_.
    engine::Vec2 offset_{0.f};
    engine::Vec2 position_{0.f};
};

}  // namespace game
