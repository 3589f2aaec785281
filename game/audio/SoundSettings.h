#pragma once
#include "engine/audio/AudioClip.h"
#include "game/audio/EnumSound.h"

namespace game {

// One sound of the settings asset.
struct SoundSettings {
    EnumSound type = EnumSound::None;
    engine::AudioClipRef clip;
    bool randomizePitch = false;
};

}  // namespace game
