#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class AudioFeature;

// Debug keys, polled every frame on the frame a key goes down, in this
// order: S plays SoundTest, T changes to TrackTest, 0 / 5 / 9 (digit row)
// set the track volume to 0, 50 and 90 %.
class AudioDebugLogic : public engine::Component {
public:
    engine::Weak<AudioFeature> _feature;  // on the same object

    void OnCreated() override;
    void OnUpdate() override;
};

}  // namespace game
