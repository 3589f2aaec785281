#pragma once
#include <vector>

#include "engine/core/Template.h"

namespace game {

// The body template of each tier: element i is the tier whose value is i.
struct CharactersBodiesSettings {
    std::vector<engine::TemplateRef> bodiesLevels;

    // The template of the tier above currentLevel, or null at the top.
    engine::TemplateRef GetNextLevelCharacterBoby(int currentLevel) const {
        const int next = currentLevel + 1;
        if (next < 0 || next >= static_cast<int>(bodiesLevels.size())) return nullptr;
        return bodiesLevels[static_cast<std::size_t>(next)];
    }
};

}  // namespace game
