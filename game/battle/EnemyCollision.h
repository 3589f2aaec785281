#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Weak.h"
#include "engine/physics/RigidBody.h"

namespace game {

// On a melee enemy's root: its body, whose bumps into other enemies end the
// walk to its grid point. rigB is the body on the component's own object.
// When a solid collision begins with an object carrying EnemyRefs, that
// other enemy counts as in place (inPreFightPorition) and the own body's
// velocity is set to zero.
class EnemyCollision : public engine::Component {
public:
    engine::Weak<engine::RigidBody> rigB;

    void OnCreated() override { rigB = GetObject().GetComponent<engine::RigidBody>(); }
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
