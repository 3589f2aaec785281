/*
 * Converts layouts authored in reference pixels into rects on the real screen.
 */
#include "engine/ui/RectLayout.h"

#include <algorithm>

namespace engine {

float RectLayout::ScaleFor(const Vec2& screenSize) {
    if (screenSize.x <= 0.f || screenSize.y <= 0.f) return 0.f;
    return std::min(screenSize.x / kReferenceSize.x, screenSize.y / kReferenceSize.y);
}

ScreenRect RectLayout::ComputeRect(const Vec2& screenSize) const {
    const float k = ScaleFor(screenSize);
    ScreenRect r;
    r.size = size * k;
    // The anchor multiplies the unscaled screen: at 1080 x 960, k is 1 and a centre anchor lands
    // on (540, 480).
    r.min = anchor * screenSize + offset * k - pivot * r.size;
    return r;
}

}  // namespace engine
