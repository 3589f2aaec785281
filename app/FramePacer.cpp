/*
 * Paces frames by comparing the clock with the end of the current slot, which is carried from one
 * EndFrame call to the next.
 */
#include "app/FramePacer.h"

#include <chrono>
#include <thread>

namespace app {

FramePacer::FramePacer(double maxFps, Clock clock, Sleep sleep)
    : interval_(maxFps > 0.0 ? 1.0 / maxFps : 0.0), clock_(std::move(clock)), sleep_(std::move(sleep)) {}

FramePacer FramePacer::Steady(double maxFps) {
    return FramePacer(
        maxFps,
        [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        },
        [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); });
}

void FramePacer::EndFrame() {
    if (interval_ <= 0.0) return;
    const double now = clock_();
    if (!started_) {
        // The first frame only sets the slot's end; there is nothing to wait for yet.
        started_ = true;
        slotEnd_ = now + interval_;
        return;
    }
    if (now < slotEnd_) {
        sleep_(slotEnd_ - now);
        // Stepping from the slot's end, not from the clock, keeps an overlong sleep from adding
        // up.
        slotEnd_ += interval_;
    } else if (now - slotEnd_ > interval_) {
        slotEnd_ = now + interval_;
    } else {
        // With 0.02 s slots, a frame 0.005 s late leaves the next one 0.015 s.
        slotEnd_ += interval_;
    }
}

double PlayerFrameRate(int requestedMaxFps, int displayRefreshHz) {
    // A request of 0 passes through and means uncapped.
    if (requestedMaxFps >= 0) return static_cast<double>(requestedMaxFps);
    return displayRefreshHz > 0 ? static_cast<double>(displayRefreshHz) : 60.0;
}

}  // namespace app
