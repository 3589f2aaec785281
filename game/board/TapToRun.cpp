/*
 * Turns each frame's hold into the begin, end and regrip flags of one gesture that can outlast the
 * finger. Next() picks the path: PassThrough() copies the hold's begin and end, while Toggle()
 * reinterprets them during a run with the option on. Both share open_, so a gesture opened on one
 * path can be closed on the other, and toggled_ marks those the toggle owns. Call it once a frame,
 * after the PointerHold whose sample it takes.
 */
#include "game/board/TapToRun.h"

#include <cmath>

namespace game {

TapToRun::Sample TapToRun::Next(const PointerHold::Sample& hold, bool holdActive, bool steering, bool tapMode,
                                bool running, float screenWidth) {
    Sample s;
    // Frames with no hold and no begin or end repeat the last point, so a gesture left open with
    // no finger down stands still.
    if (hold.down || hold.up || holdActive) last_ = hold.position;
    s.position = last_;
    if (!tapMode || !running) {
        // A toggled run ends with the run, or with the option.
        if (open_ && toggled_ && !holdActive) {
            s.up = true;
            open_ = false;
        }
        // If the hold is still on, open_ stays set and PassThrough() closes the gesture when that
        // hold ends.
        toggled_ = false;
        gesture_ = Gesture::None;
        if (s.up) return s;
        return PassThrough(hold, s);
    }
    return Toggle(hold, holdActive, steering, screenWidth, s);
}

TapToRun::Sample TapToRun::PassThrough(const PointerHold::Sample& hold, Sample s) {
    if (hold.down) {
        s.down = true;
        open_ = true;
    }
    // The open_ test keeps the end of a hold whose gesture is already closed from raising a second
    // release.
    if (hold.up && open_ && !hold.down) {
        s.up = true;
        open_ = false;
    }
    return s;
}

TapToRun::Sample TapToRun::Toggle(const PointerHold::Sample& hold, bool holdActive, bool steering,
                                  float screenWidth, Sample s) {
    if (hold.down) {
        if (!open_) {
            s.down = true;
            open_ = toggled_ = true;
            gesture_ = Gesture::Starter;
        } else {
            s.regrip = true;
            gesture_ = Gesture::Pending;
            steered_ = false;
            start_ = hold.position;
        }
    } else if (open_ && !toggled_) {
        // A hold carried over from before the toggle began counts as the
        // one that started it.
        toggled_ = true;
        gesture_ = holdActive ? Gesture::Starter : Gesture::None;
    }
    if (gesture_ == Gesture::Pending) {
        // Both axes are measured against the screen's width: at 1000 wide, a move of 20 is still a
        // tap and 40 is a steer. steered_ stays set, so moving back does not make it a tap again.
        if (steering || std::fabs(hold.position.x - start_.x) > kTapSlopWidths * screenWidth ||
            std::fabs(hold.position.y - start_.y) > kTapSlopWidths * screenWidth)
            steered_ = true;
    }
    if (hold.up && !hold.down) {
        if (gesture_ == Gesture::Pending && !steered_) {
            s.up = true;
            open_ = toggled_ = false;
        }
        // The end of a starter or a steer arrives here with s.up unset and open_ still set, which
        // keeps the run going.
        gesture_ = Gesture::None;
    }
    return s;
}

}  // namespace game
