#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class Animator;
class RigidBody;
}  // namespace engine

namespace game {

// A barrel on the course that rolls off along its forward axis once a unit
// touches it. On the barrel's root, which carries the trigger volume.
// Template contract: rigBodies has at least as many entries as animators
// (entry i is the body of animated part i); rigB is the body carried forward.
class RollingBarrel : public engine::Component {
public:
    float speed = 0.f;  // world units per second
    std::vector<engine::Weak<engine::Animator>> animators;
    std::vector<engine::Weak<engine::RigidBody>> rigBodies;
    engine::Weak<engine::RigidBody> rigB;
    bool isRolling = false;
};

}  // namespace game
