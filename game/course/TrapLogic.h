#pragma once
// The rule of every trap of every level, one per scene.
//
// Timing: the sensors' event is joined when the component is created and
// left when it is disabled or destroyed, so a logic disabled once no longer
// catches anything even when enabled again; the level's state is followed
// from enable to disable.
//
// Entering Running switches on the animators of the current level's traps
// (a trap without one is skipped); nothing switches them off again: the
// traps keep moving for the level's life.
//
// A contact catches a unit only while the level is Running, and only when
// the touching collider's own object carries CharacterRefs (an enemy, a prop
// or a limb of a fallen unit is ignored without a word). A catch switches
// the touching collider off (so the same unit is never caught twice) and the
// unit's animator, raises OnCharacterInTrap(unit, true) and logs the warning
// "UseTrapDamage!" followed directly by the collider object's name.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace engine {
class Collider;
}

namespace game {

class LevelsFeature;
class TrapRefs;
class TrapsFeature;

class TrapLogic : public engine::Component {
public:
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<TrapsFeature> _trapsFeature;

    void TrapsActivate(EnumLevelState levelState);
    void OnTrapsReaction(engine::Collider* collider, TrapRefs* trapRefs);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    engine::Subscription contacts_;
    engine::Subscription stateChanged_;
};

}  // namespace game
