/*
 * Applies hits to units while enabled: each OnHit from the squad holder goes against the unit's
 * health, and the hit that uses it up is reported back through OnDeath.
 */
#include "game/squad/CharacterDamageLogic.h"

#include "engine/core/Scene.h"
#include "game/squad/CharactersFeature.h"

namespace game {

void CharacterDamageLogic::OnCreated() {
    _charactersFeature = GetScene().FindObjectOfType<CharactersFeature>();
}

void CharacterDamageLogic::OnEnabled() {
    if (auto* characters = _charactersFeature.Get())
        onHit_ = characters->OnHit.Subscribe(
            [this](CharacterRefs* character, float damage) { OnHitReaction(character, damage); });
}

void CharacterDamageLogic::OnDisabled() {
    onHit_.Reset();
}

void CharacterDamageLogic::OnHitReaction(CharacterRefs* character, float damage) {
    const engine::Weak<CharacterRefs> handle(character);
    // The handle test comes first, since the other two read through the pointer.
    if (!handle || character->GetObject().IsMarkedForDestroy() || character->health <= 0.f) return;
    character->health -= damage;
    // Health 10 less damage 4 leaves 6 and raises nothing; damage 10 leaves 0 and raises the
    // event.
    if (character->health <= 0.f)
        if (auto* characters = _charactersFeature.Get()) characters->OnDeath.Raise(&character->GetObject());
}

}  // namespace game
