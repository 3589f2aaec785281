#pragma once
// Screen pixels for objects on a screen-space overlay. The interface lays
// out in reference pixels (engine/ui/RectLayout.h) scaled to the real
// screen, so an object's place in pixels depends on the window: these turn
// a layout into its pixel point and back, for the window the interface is
// drawn on now (UIWidgets::ScreenSize).
//
// An object's pixel point is its layout's pivot on screen (for the finger
// picture the pivot is the fingertip). An object without a RectLayout
// reads as (0, 0) and cannot be placed.
#include "engine/core/Math.h"

namespace engine {
class Object;
}

namespace game {

class OverlayPoint {
public:
    // Screen pixels, origin bottom left, y up; z is 0.
    static engine::Vec3 Of(engine::Object& object);
    // Moves the object's layout so that its pivot lands on the pixel point
    // (its z is ignored): anchor at the bottom left, the offset in reference
    // pixels. Returns false, changing nothing, without a layout or a screen.
    static bool Place(engine::Object& object, const engine::Vec3& screenPoint);
};

}  // namespace game
