#pragma once
// Tap-to-run: the comfort option that turns the hold of the run into a
// toggle. It sits between PointerHold and the generic pointer events and
// decides which begin and end of the hold the generic family sees.
//
// While the option is on and the level state is Running:
//  - with no open gesture, a hold that begins opens one (OnButtonDown: the
//    squad runs); its end is swallowed, so the gesture stays open and the
//    running logic keeps getting OnDrag every frame with no finger down;
//  - while that first hold lasts, dragging slides as usual;
//  - with the gesture open, a new hold is a tap or a steer: a steer key
//    during it, or a move of more than kTapSlopWidths screen widths from
//    where it began, makes it a steer (it slides, and its end is swallowed);
//    otherwise its end closes the gesture (OnButtonUp: the squad stops);
//  - a steer key with no hold held slides too (the caller counts it as a
//    hold of the keys);
//  - `regrip` marks the frame in which a new hold takes over an open
//    gesture: the caller restarts its pointer delta there, so a finger put
//    down elsewhere does not jump the squad sideways.
// Otherwise (option off, or any other state) holds pass through unchanged;
// an open gesture is closed at once when the state leaves Running or the
// option goes off, and a later end of the hold is not raised again.
#include "engine/core/Math.h"
#include "game/board/PointerHold.h"

namespace game {

class TapToRun {
public:
    static constexpr float kTapSlopWidths = 0.03f;

    struct Sample {
        bool down = false;
        bool up = false;
        bool regrip = false;
        engine::Vec2 position{0.f};  // the hold's point, or the last one while none is held
    };

    // hold: this frame's PointerHold sample; holdActive: PointerHold::Active()
    // after it; steering: a steer key is held.
    Sample Next(const PointerHold::Sample& hold, bool holdActive, bool steering, bool tapMode, bool running,
                float screenWidth);
    // The generic gesture is open (the squad is told the pointer is held).
    bool Open() const { return open_; }

private:
    Sample PassThrough(const PointerHold::Sample& hold, Sample s);
    Sample Toggle(const PointerHold::Sample& hold, bool holdActive, bool steering, float screenWidth,
                  Sample s);

    enum class Gesture { None, Starter, Pending };
    bool open_ = false;
    bool toggled_ = false;  // opened (or taken over) by the toggle
    Gesture gesture_ = Gesture::None;
    bool steered_ = false;
    engine::Vec2 start_{0.f};
    engine::Vec2 last_{0.f};
};

}  // namespace game
