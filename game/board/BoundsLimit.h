#pragma once
#include "engine/core/Math.h"

namespace game {

// Limits v to a (lowest, highest) pair the way the board's settings are read:
// below the first component gives the first, otherwise above the second gives
// the second. The lowest bound is tested first, so a pair given the wrong way
// round answers its first component rather than failing.
inline float LimitToBounds(float v, const engine::Vec2& bounds) {
    if (v < bounds.x) return bounds.x;
    if (v > bounds.y) return bounds.y;
    return v;
}

}  // namespace game
