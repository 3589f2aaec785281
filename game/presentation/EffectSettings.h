#pragma once
#include <vector>

#include "engine/core/Template.h"
#include "game/presentation/EffectsType.h"

namespace game {

// The effect variants of one type; at least one template.
struct EffectSettings {
    EffectsType effectsType = EffectsType::Poof;
    std::vector<engine::TemplateRef> effectsPrefabs;
};

}  // namespace game
