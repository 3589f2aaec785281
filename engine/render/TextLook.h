#pragma once
// A text shown in the world (a bonus gate's "+N"). Data for the renderer:
// the text faces the object's -z, its cap height is height world units.
// It floats up with the object's DrawLift.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class TextLook : public Component {
public:
    std::string text;
    Vec3 colour{1.f};  // sRGB, 0..1
    float height = 1.f;

    // Texts overlapping on screen: a higher order is drawn later (on top)
    // and keeps its place; among equal orders the nearer one does. See
    // WorldLabelLayout.
    int drawOrder = 0;
};

}  // namespace engine
