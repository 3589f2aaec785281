#pragma once
#include "engine/ui/ScreenRect.h"
#include "engine/ui/UIImage.h"

namespace engine {

class Object;
class UIButton;
class UIText;

// One widget as it stands on screen this frame: an active object with a
// RectLayout and at least one enabled UIImage, UIButton or UIText. Produced
// by UIWidgets::Collect; the pointers are valid until objects change.
struct UIWidget {
    Object* object = nullptr;
    // Screen pixels, origin bottom left, y up, after the local scales of the
    // object and its ancestors (see UIWidgets.h).
    ScreenRect rect;
    // Reference pixels to screen pixels for this widget: the layout scale
    // times the vertical scale of the object and its ancestors. Text sizes
    // and corner radii are multiplied by it.
    float scale = 1.f;
    // Product of the Alpha() of every enabled UIView on the object and above.
    float alpha = 1.f;
    // Under a UIView that is hiding: still drawn, fading, never hit.
    bool leaving = false;
    UIImage* image = nullptr;    // enabled, or null
    UIButton* button = nullptr;  // enabled, on this object, or null
    UIText* text = nullptr;      // enabled, or null
    // The button a press on this widget goes to: its own, else the nearest
    // enabled one on an ancestor (an icon or a label inside a button), else
    // null (a backdrop that only swallows the press).
    UIButton* owner = nullptr;

    // Images and buttons catch the pointer; texts never do, nor an image
    // that lets it through. A fully transparent image still catches it: an
    // invisible blocker.
    bool CatchesPointer() const;
};

}  // namespace engine
