#pragma once
#include "engine/core/Math.h"

namespace game {

// Movement tuning of the squad and the enemies (settings asset). Every value
// comes from assets/; none has a default in code.
struct GameSettings {
    float charactersSpeed;             // world units per second
    float charactersSlideSensitivity;  // squad target x per unit of pointer x
    float characterMovingSmooth;       // follow rate, per second
    float charactersLookAtLerpCoeff;   // follow rate, per second
    float attackLogicChangeDistance;   // world units
    engine::Vec2 squadCenterBounds;    // lowest x, highest x of the squad parent

    // Kept for data; no behaviour reads them.
    float distanceToGather;
    float squadLookForwardOffset;
};

}  // namespace game
