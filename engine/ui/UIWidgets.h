#pragma once
// The widgets of a scene in draw order, shared by the pointer handler and
// the renderer so that what is hit is exactly what is drawn.
//
// Order: depth first over the hierarchy, parent before children, siblings in
// order; later widgets are drawn over earlier ones. Inactive objects and
// objects marked for destruction are skipped with their subtrees.
//
// Scale: an object's local scale (x and y; z and rotation are ignored, a
// widget is always an axis-aligned rect) scales its own rect and every rect
// below it about its layout's pivot point, or about the screen centre when
// it has no RectLayout. That is what makes a UIView's animated hide shrink
// the whole panel.
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UIWidget.h"

namespace engine {

class Scene;

class UIWidgets {
public:
    // The screen the layouts are computed for, in pixels: Camera::Main's
    // pixel size, or the default portrait 540 x 960 without a camera.
    static Vec2 ScreenSize(Scene& scene);
    static std::vector<UIWidget> Collect(Scene& scene, const Vec2& screenSize);
    // The top-most widget that catches the pointer at point (screen pixels,
    // origin bottom left), or null.
    static const UIWidget* HitTest(const std::vector<UIWidget>& widgets, const Vec2& point);
};

}  // namespace engine
