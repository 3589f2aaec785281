#pragma once
// The haptics layer: one pulse of a named kind. With a rumble device that
// takes the pulse (an attached game controller) it rumbles with the kind's
// strength and length; otherwise the pulse is recorded in the log at
// information level. Every pulse is also kept in a short history that tests
// and the state dump read.
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/haptics/HapticKind.h"
#include "engine/haptics/RumbleDevice.h"

namespace engine {

class Haptics : public EngineSystem {
public:
    Haptics() = default;
    explicit Haptics(std::shared_ptr<RumbleDevice> device) : device_(std::move(device)) {}

    void SetDevice(std::shared_ptr<RumbleDevice> device) { device_ = std::move(device); }
    void Pulse(HapticKind kind, const HapticOptions& options = {});

    const std::vector<HapticKind>& History() const { return history_; }
    void ClearHistory() { history_.clear(); }

private:
    std::shared_ptr<RumbleDevice> device_;
    std::vector<HapticKind> history_;
};

}  // namespace engine
