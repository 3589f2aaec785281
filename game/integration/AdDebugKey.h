#pragma once
// Developer key (with --debug-tools): I asks the ads controller for an
// interstitial, as the win and lose panels do.
#include "engine/core/Component.h"

namespace game {

class AdDebugKey : public engine::Component {
public:
    void OnUpdate() override;
};

}  // namespace game
