#pragma once
// Rumble on the first attached game controller, through SDL. Opens the
// controller subsystem only (no window, no video), so it works in any run.
// Controllers plugged in later are picked up on the next pulse.
#include "engine/haptics/RumbleDevice.h"

struct _SDL_GameController;

namespace engine {

class SdlRumbleDevice : public RumbleDevice {
public:
    SdlRumbleDevice();
    ~SdlRumbleDevice() override;
    SdlRumbleDevice(const SdlRumbleDevice&) = delete;
    SdlRumbleDevice& operator=(const SdlRumbleDevice&) = delete;

    // Strengths in 0..1. False when SDL is unavailable, no controller is
    // attached, or the controller cannot rumble.
    bool Rumble(float lowFrequency, float highFrequency, int milliseconds) override;

private:
    bool OpenFirstController();

    bool ready_ = false;
    _SDL_GameController* controller_ = nullptr;
};

}  // namespace engine
