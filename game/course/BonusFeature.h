#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/course/BonusRefs.h"

namespace game {

// The bonuses' holder. The pickups keep their own rules (BonusRefs); no
// logic reads this list.
class BonusFeature : public engine::Component {
public:
    std::vector<engine::Weak<BonusRefs>> bonuses;
};

}  // namespace game
