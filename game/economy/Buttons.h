#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// The shop's buttons. The purchase handlers raise these events; spawning
// listens to OnBuyPlusOne for the "+1" unit.
class Buttons : public engine::Component {
public:
    engine::Event<> OnBuyPlusOne;
};

}  // namespace game
