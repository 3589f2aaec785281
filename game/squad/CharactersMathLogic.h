#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"

namespace game {

class CharactersFeature;
class CharacterRefs;

// On the squad holder: answers CharactersFeature.GetCharactersBelowHealth
// while enabled (the units of the roster at or below a health limit, in
// roster order).
class CharactersMathLogic : public engine::Component {
public:
    engine::Weak<CharactersFeature> _feature;

    std::vector<CharacterRefs*> GetCharactersBelowHealth(float healthLimit) const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Subscription slot_;
};

}  // namespace game
