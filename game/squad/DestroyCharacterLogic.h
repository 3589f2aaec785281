#pragma once
// Deaths of squad units (CharactersFeature.OnDeath) and the developer key.
//
// Death: the unit's body loses gravity and goes still (kinematic), its root
// collider and animator are switched off, and the death routine runs whole
// at once: the Death effect (probability 50), the body re-parented under the
// current level keeping its placement (it stays where it fell and goes with
// the level), removed from the roster, kept in charactersForSave when its
// tier value is at least savedTier - 1, and AllCharactersIsDead when the
// roster is now empty. The body is never destroyed here.
//
// Developer key Space (desktop and headless runs; off on phones): every
// roster unit with health at most 100 (through the query slot) is destroyed
// and leaves the roster, with no effect, no save entry and no all-dead event.
//
// A unit that is not in the roster any more (already dead) is not counted
// again: no second save entry and no second all-dead event.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace game {

class CharactersFeature;
class CharacterRefs;
class LevelsFeature;
class TrapsFeature;

class DestroyCharacterLogic : public engine::Component {
public:
    static constexpr float kDeathDelay = 1.5f;  // handed on, changes nothing
    static constexpr float kDeathEffectOdds = 50.f;
    static constexpr float kDeveloperKeyHealth = 100.f;

    engine::Weak<CharactersFeature> _characterFeature;
    engine::Weak<LevelsFeature> _levelsFeature;

    void Death(engine::Object* characterGo);
    // The caught unit's death once a trap has switched it off.
    void DestroyCharacterFromTraps(CharacterRefs* character, bool fromTraps);
    void DestroyCharacter(CharacterRefs* character);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    engine::Routine DestroyWithDelay(float delay, engine::Weak<CharacterRefs> character,
                                     bool isLastCharacter);

    engine::Subscription onDeath_;

public:
    engine::Weak<TrapsFeature> _trapsFeature;

private:
    engine::Subscription onTrap_;
};

}  // namespace game
