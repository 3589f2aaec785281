#pragma once
#include "engine/audio/AudioClip.h"
#include "game/audio/EnumTrack.h"

namespace game {

// One music track of the settings asset.
struct TrackSettings {
    EnumTrack type = EnumTrack::None;
    engine::AudioClipRef clip;
    bool looping = false;
};

}  // namespace game
