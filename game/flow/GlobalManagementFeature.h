#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class SaveAndLoadDataFeature;

// Runs the start-up sequence on its first frame: the tweening engine, the
// stored record, then audio (which therefore sees the loaded record).
class GlobalManagementFeature : public engine::Component {
public:
    engine::Weak<SaveAndLoadDataFeature> _saveAndLoadDataFeature;

    void OnCreated() override;
    void OnFirstFrame() override;
};

}  // namespace game
