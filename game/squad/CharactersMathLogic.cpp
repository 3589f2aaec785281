/*
 * Finds weakened units for whoever asks through the squad holder's query slot, which it fills on
 * enable and empties on disable. The feature is looked up on its own object.
 */
#include "game/squad/CharactersMathLogic.h"

#include "engine/core/Object.h"
#include "game/squad/CharactersFeature.h"

namespace game {

void CharactersMathLogic::OnCreated() {
    _feature = GetObject().GetComponent<CharactersFeature>();
}

void CharactersMathLogic::OnEnabled() {
    if (auto* feature = _feature.Get())
        slot_ = feature->GetCharactersBelowHealth.Install(
            [this](float limit) { return GetCharactersBelowHealth(limit); });
}

void CharactersMathLogic::OnDisabled() {
    slot_.Reset();
}

std::vector<CharacterRefs*> CharactersMathLogic::GetCharactersBelowHealth(float healthLimit) const {
    std::vector<CharacterRefs*> out;
    // Absent roster entries are skipped. With limit 5, units at health 3, 5 and 8 give the first
    // two; without a feature the list is empty.
    if (const auto* feature = _feature.Get())
        for (const auto& entry : feature->characters)
            if (CharacterRefs* unit = entry.Get(); unit && unit->health <= healthLimit) out.push_back(unit);
    return out;
}

}  // namespace game
