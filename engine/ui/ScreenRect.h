#pragma once
#include "engine/core/Math.h"

namespace engine {

// An axis-aligned rectangle in screen pixels: origin at the bottom left of the
// rendered frame, y up. min is the bottom-left corner.
struct ScreenRect {
    Vec2 min{0.f};
    Vec2 size{0.f};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    // Edges included.
    bool Contains(const Vec2& p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

}  // namespace engine
