#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class Animator;
}

namespace game {

// On the root of every trap. The animator drives the trap's motion; the
// template leaves it switched off and the run switches it on. May be unset:
// such a trap never moves.
class TrapRefs : public engine::Component {
public:
    engine::Weak<engine::Animator> animator;
};

}  // namespace game
