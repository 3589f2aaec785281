#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// A filled rect, or a sprite tinted by colour, covering its object's
// RectLayout. Shown while its object is active in the hierarchy and the
// component enabled.
class UIImage : public Component {
public:
    // RGBA, each 0..1; multiplies the sprite when there is one.
    Vec4 colour{1.f, 1.f, 1.f, 1.f};
    // Name of a sprite in the game's assets; empty draws a plain rect.
    std::string sprite;
    // False for a picture that only shows (a hint over the game): the
    // pointer goes through it to whatever lies below.
    bool catchesPointer = true;

    bool HasSprite() const { return !sprite.empty(); }
};

}  // namespace engine
