#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A line of text drawn inside its object's RectLayout. Shown while its
// object is active in the hierarchy and the component enabled.
class UIText : public Component {
public:
    std::string text;
    // Glyph height in reference pixels (scaled like RectLayout sizes).
    float fontSize = 32.f;
    // RGBA, each 0..1.
    Vec4 colour{1.f, 1.f, 1.f, 1.f};
};

}  // namespace engine
