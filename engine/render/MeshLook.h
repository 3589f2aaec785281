#pragma once
// What one part of a model looks like: a simple shape, a flat colour and a
// size. Pure data for the renderer; nothing in the game logic reads it except
// the cell highlight, which swaps colour. A look never collides: colliders are
// separate components and may have other sizes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class MeshLook : public Component {
public:
    enum class Shape : int { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3 };

    MeshLook() = default;
    MeshLook(Shape s, const Vec3& c, const Vec3& sz) : shape(s), colour(c), size(sz) {}

    Shape shape = Shape::Box;
    // sRGB, each channel 0..1.
    Vec3 colour{1.f};
    // Full extents in the object's local units. Sphere: x is the diameter.
    // Capsule and cylinder: x is the diameter, y the full length along local y.
    Vec3 size{1.f};
};

}  // namespace engine
