#pragma once
#include "engine/core/Component.h"

namespace game {

// Marks a unit's tap sensor (the unit's root with its movement volume).
class ObjectTapCatcher : public engine::Component {};

}  // namespace game
