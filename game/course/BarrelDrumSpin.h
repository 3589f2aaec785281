#pragma once
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class Animator;
}

namespace game {

// The look of a rolling barrel: turns the drum (its object) about its own
// long axis, local y, as fast as a drum of `radius` rolling at `speed`
// turns (the way a drum lying along its parent's x, local y pointing to the
// parent's -x, rolls toward the parent's +z), while the drum's animator is on (RollingBarrel switches it on
// when the roll starts). Without an animator it never turns.
class BarrelDrumSpin : public engine::Component {
public:
    float speed = 0.f;    // world units per second
    float radius = 0.5f;  // world units
    engine::Weak<engine::Animator> animator;

    void OnUpdate() override;
};

}  // namespace game
