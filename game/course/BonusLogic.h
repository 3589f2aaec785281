#pragma once
#include "engine/core/Component.h"

namespace game {

// The bonuses' logic slot, beside BonusFeature. The pickups carry all their
// rules themselves (BonusRefs), so it has nothing to do.
class BonusLogic : public engine::Component {};

}  // namespace game
