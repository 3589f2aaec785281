#pragma once

namespace engine {

// Something that can run a rumble: a game controller on a desktop, a phone's
// motor on a phone port. Returns false when no device took the pulse.
class RumbleDevice {
public:
    virtual ~RumbleDevice() = default;
    virtual bool Rumble(float lowFrequency, float highFrequency, int milliseconds) = 0;
};

}  // namespace engine
