#pragma once
// Holds a windowed run to a frame rate by sleeping on the monotonic clock
// after each presented frame, for drivers that do not pace the swap (a
// virtual X server, some software renderers).
//
// Timing: each frame owns a slot of 1/maxFps seconds. EndFrame sleeps until
// the current slot ends. A frame that runs late starts the next slot from
// the late frame's end once it is more than one slot behind, so a stall is
// never followed by a burst of unpaced frames. maxFps 0 (or less): uncapped,
// EndFrame neither reads the clock nor sleeps.
//
// The clock and the sleep are injected so that tests drive the pacer
// without wall time.
#include <functional>

namespace app {

class FramePacer {
public:
    using Clock = std::function<double()>;      // seconds on a monotonic clock
    using Sleep = std::function<void(double)>;  // sleeps about this many seconds

    FramePacer(double maxFps, Clock clock, Sleep sleep);
    // The steady clock and a real sleep.
    static FramePacer Steady(double maxFps);

    void EndFrame();
    // Forgets the slot (after a pause, so the next frame is not made to wait
    // for a slot that ended long ago, nor hurried).
    void Restart() { started_ = false; }
    double Interval() const { return interval_; }

private:
    double interval_ = 0.0;
    Clock clock_;
    Sleep sleep_;
    bool started_ = false;
    double slotEnd_ = 0.0;
};

// The rate a player's windowed run is held to: an explicit --max-fps, or
// else the display's refresh rate (60 where it is unknown).
double PlayerFrameRate(int requestedMaxFps, int displayRefreshHz);  // requested -1: not given

}  // namespace app
