#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class SaveAndLoadDataFeature;
class AudioFeature;

// Runs the start-up sequence on its first frame: the tweening engine, the
// stored record, then audio (which therefore sees the loaded record).
class GlobalManagementFeature : public engine::Component {
public:
    engine::Weak<SaveAndLoadDataFeature> _saveAndLoadDataFeature;

    void OnCreated() override;
    void OnFirstFrame() override;

    // Audio: initialised once, after the record (step 3 of the start-up).
    engine::Weak<AudioFeature> _audioFeature;
};

}  // namespace game
