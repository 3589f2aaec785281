#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/battle/VagonPointRefs.h"

namespace game {

// On the root of an arrest wagon placed in a level.
class EnemyArrestVagonRef : public engine::Component {
public:
    engine::Weak<engine::Object> vagonGO;
    std::vector<engine::Weak<VagonPointRefs>> vagonPoints;
};

}  // namespace game
