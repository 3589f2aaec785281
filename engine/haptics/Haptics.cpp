#include "engine/haptics/Haptics.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void Haptics::Pulse(HapticKind kind, const HapticOptions& options) {
    // Keep a bounded history: enough for tests and the dump, never growing in a long session.
    if (history_.size() >= 256) history_.erase(history_.begin(), history_.begin() + 128);
    history_.push_back(kind);
    const RumbleShape shape = ShapeOf(kind);
    if (shape.milliseconds <= 0) return;  // None: nothing to play
    if (device_ && device_->Rumble(shape.lowFrequency, shape.highFrequency, shape.milliseconds)) return;
    (void)options;
    log::Info("Haptic pulse " + std::string(ToString(kind)));
}

}  // namespace engine
