#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {
class Animator;
class Collider;
class RigidBody;
}  // namespace engine

namespace game {

// A barrel on the course that rolls off along its forward axis once a unit
// touches it. On the barrel's root, which carries the trigger volume.
// Template contract: rigBodies has at least as many entries as animators
// (entry i is the body of animated part i); rigB is the body carried forward.
//
// Waiting, every frame: the parts are held frozen (animators off, bodies
// kinematic). A collider entering the volume whose own object carries
// CharacterRefs (a unit; not an enemy, a prop or a limb below a unit)
// starts the roll, in any level state; from that frame's update on rigB is moved
// (a kinematic move) by forward * frame time * speed each frame, for good.
class RollingBarrel : public engine::Component {
public:
    float speed = 0.f;  // world units per second
    std::vector<engine::Weak<engine::Animator>> animators;
    std::vector<engine::Weak<engine::RigidBody>> rigBodies;
    engine::Weak<engine::RigidBody> rigB;
    bool isRolling = false;

    // Animators on and bodies under physics when enable, frozen otherwise.
    // A missing body entry is skipped.
    void BarrelEnabler(bool enable);

    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
