#pragma once
// Where a widget sits on screen. Layouts are authored for a portrait
// reference screen of 540 x 960 pixels and scaled uniformly to the real one
// by the largest factor at which the whole reference screen still fits
// (min(width / 540, height / 960)), so a widget keeps its shape on every
// window. Anchors are relative to the whole screen, not to a parent widget.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/ScreenRect.h"

namespace engine {

class RectLayout : public Component {
public:
    static constexpr Vec2 kReferenceSize{540.f, 960.f};

    // Normalised screen point the widget hangs from: (0, 0) bottom left,
    // (1, 1) top right.
    Vec2 anchor{0.5f, 0.5f};
    // Normalised point of the widget's own rect placed on the anchor.
    Vec2 pivot{0.5f, 0.5f};
    // From the anchor to the pivot, in reference pixels.
    Vec2 offset{0.f};
    // Width and height in reference pixels.
    Vec2 size{100.f, 100.f};

    // Reference pixels to screen pixels; 0 for an empty screen.
    static float ScaleFor(const Vec2& screenSize);
    // The widget's rect on a screen of screenSize pixels.
    ScreenRect ComputeRect(const Vec2& screenSize) const;
};

}  // namespace engine
