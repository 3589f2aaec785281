#pragma once
#include "engine/core/Math.h"

namespace game {

// The board's tuning (scene asset).
struct MergeFieldSettings {
    engine::Vec2 verticalBounds{0.f};    // lowest, highest world x of a dragged unit
    engine::Vec2 horizontalBounds{0.f};  // lowest, highest world z of the drag point
    float maxDistanceForInteraction = 0.f;
    float charactersLiftingHeight = 0.f;
};

}  // namespace game
