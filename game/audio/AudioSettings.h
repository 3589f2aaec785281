#pragma once
#include <vector>

#include "game/audio/SoundSettings.h"
#include "game/audio/TrackSettings.h"

namespace game {

// The audio settings asset. Lookups take the first entry of a type.
struct AudioSettings {
    float trackFadeTime = 1.f;  // seconds of the fade-out of a replaced track
    std::vector<TrackSettings> tracks;
    std::vector<SoundSettings> sounds;
};

}  // namespace game
