#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/physics/RigidBody.h"

namespace game {

// On a melee enemy's root: its body, whose bumps into other enemies end the
// walk to its grid point. rigB is the body on the component's own object.
class EnemyCollision : public engine::Component {
public:
    engine::Weak<engine::RigidBody> rigB;

    void OnCreated() override { rigB = GetObject().GetComponent<engine::RigidBody>(); }
};

}  // namespace game
