/*
 * Plays rumble through SDL's controller subsystem and keeps one controller open between pulses.
 * Rumble rechecks that handle before playing and looks for another controller if it has gone.
 */
#include "engine/haptics/SdlRumbleDevice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

SdlRumbleDevice::SdlRumbleDevice() {
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) log::Info(std::string("No controller support: ") + SDL_GetError());
}

SdlRumbleDevice::~SdlRumbleDevice() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumbleDevice::OpenFirstController() {
    if (controller_ && SDL_GameControllerGetAttached(controller_)) return true;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    // Refreshes SDL's view of the devices here, so a newly plugged controller can be found without
    // an event loop running.
    SDL_GameControllerUpdate();
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        if (controller_) return true;
    }
    return false;
}

bool SdlRumbleDevice::Rumble(float lowFrequency, float highFrequency, int milliseconds) {
    if (!ready_ || milliseconds <= 0 || !OpenFirstController()) return false;
    // Clamping comes first because converting a float outside the Uint16 range is undefined; 0.5
    // gives 32767.
    auto strength = [](float s) { return static_cast<Uint16>(std::clamp(s, 0.f, 1.f) * 65535.f); };
    return SDL_GameControllerRumble(controller_, strength(lowFrequency), strength(highFrequency),
                                    static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace engine
