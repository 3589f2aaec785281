/*
 * Converts between a RectLayout and the screen pixel of its pivot, working out the current screen
 * size on each call.
 */
#include "game/tutorial/OverlayPoint.h"

#include "engine/core/Object.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIWidgets.h"

namespace game {

engine::Vec3 OverlayPoint::Of(engine::Object& object) {
    const auto* layout = object.GetComponent<engine::RectLayout>();
    if (!layout) return engine::Vec3(0.f);
    const engine::Vec2 screen = engine::UIWidgets::ScreenSize(object.GetScene());
    const engine::ScreenRect rect = layout->ComputeRect(screen);
    // With rect.min (100, 50), size (200, 80) and pivot (0.5, 1) the point is (200, 130).
    const engine::Vec2 p = rect.min + layout->pivot * rect.size;
    return engine::Vec3(p.x, p.y, 0.f);
}

bool OverlayPoint::Place(engine::Object& object, const engine::Vec3& screenPoint) {
    auto* layout = object.GetComponent<engine::RectLayout>();
    if (!layout) return false;
    const float k = engine::RectLayout::ScaleFor(engine::UIWidgets::ScreenSize(object.GetScene()));
    if (k <= 0.f) return false;
    layout->anchor = engine::Vec2(0.f);
    // At a scale of 1.5 the pixel point (300, 150) becomes the offset (200, 100).
    layout->offset = engine::Vec2(screenPoint.x, screenPoint.y) / k;
    return true;
}

}  // namespace game
