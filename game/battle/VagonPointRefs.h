#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

// One seat of an arrest wagon.
class VagonPointRefs : public engine::Component {
public:
    engine::Weak<engine::Object> seatPoint;
    engine::Weak<engine::Object> arrestUnitGO;  // unset until someone is seated
};

}  // namespace game
