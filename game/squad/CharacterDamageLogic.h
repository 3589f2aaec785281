#pragma once
// Enemy hits on squad units (CharactersFeature.OnHit): the damage comes off
// the unit's health, and at or below 0 OnDeath is raised with its object.
//
// Edge policy: a unit dies once. A hit on a missing unit, or on one whose
// health is already at or below 0 (a shot under way when it died, or a
// second one of the same frame), is ignored: no second death, save entry
// or all-dead event.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"

namespace game {

class CharactersFeature;
class CharacterRefs;

class CharacterDamageLogic : public engine::Component {
public:
    engine::Weak<CharactersFeature> _charactersFeature;

    void OnHitReaction(CharacterRefs* character, float damage);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Subscription onHit_;
};

}  // namespace game
