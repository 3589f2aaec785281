#pragma once
// The enemies' ragdolls: collected and switched off, with the enemies'
// animators switched on, at the start of each level; switched on at arrest.
//
// Arrest, in this order: the bone colliders on and the bone bodies dynamic
// under gravity; a Poof at the enemy (always); the root body dynamic under
// gravity; the root collider off; the animator off; an upward impulse of
// kArrestImpulse on the first bone body. An enemy with no bone body gets no
// push (the shipped templates always carry bones; the asset check refuses a
// template without).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "game/battle/EnemyRefs.h"

namespace engine {
class RigidBody;
}

namespace game {

class EnemyFeature;
class LevelsFeature;

class EnemyRagdollEnablerLogic : public engine::Component {
public:
    static constexpr engine::Vec3 kArrestImpulse{0.f, 10.f, 0.f};
    static constexpr float kPoofOdds = 100.f;

    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<EnemyFeature> _enemyFeature;

    void FillRagdollComponentsIntoCharRefs(const EnemyList& enemies);
    void RagdollsDisable(const EnemyList& enemies);
    void RagdollCollidersEnabler(EnemyRefs* enemy, bool enable);
    void AnimatorEnabler(const EnemyList& enemies, bool enable);
    void AddForce(engine::RigidBody* body);
    void StartRagdollsDisable();
    void RagdollsArrestEnable(EnemyRefs* enemy);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::vector<engine::Subscription> subs_;
};

}  // namespace game
