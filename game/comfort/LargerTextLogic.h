#pragma once
// Applies the larger-text comfort option to the interface: every frame the
// widget renderer's text scale follows ComfortSettings.largerText (a world
// without a renderer, headless, has nothing to scale).
#include "engine/core/Component.h"

namespace game {

class LargerTextLogic : public engine::Component {
public:
    void OnUpdate() override;
};

}  // namespace game
