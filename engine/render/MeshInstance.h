#pragma once
// One shape to draw, as the vertex shader reads it per instance (the
// attribute locations are in ShaderSource.h). Plain floats, tightly packed:
// 116 bytes.
#include "engine/core/Math.h"

namespace engine {

struct MeshInstance {
    Vec4 row0, row1, row2;           // the world matrix's first three rows
    Vec3 normal0, normal1, normal2;  // columns of the inverse transpose of its 3x3 part
    Vec4 size;                       // unit shape scale xyz; w the capsule cap shift
    Vec4 colour;                     // linear rgb; w the glow (0 lit normally, 1 flat colour)

    // Fills every field from a world matrix (no size in it) and the look's
    // shape and full size. False when the matrix flattens the shape (a zero
    // scale): nothing would show.
    bool Set(const Mat4& world, int shape, const Vec3& fullSize, const Vec3& linearColour, float glow = 0.f);
    // The centre of the drawn shape (every unit shape is centred on its origin).
    Vec3 Centre() const { return {row0.w, row1.w, row2.w}; }
};

struct WorldBox {
    Vec3 min{0.f}, max{0.f};
};

// Half the unit shape's extent along each axis of its own frame, its size
// applied (a capsule's halves pushed out by its cap shift).
Vec3 HalfExtents(const MeshInstance& instance);
// The world-space box around a unit-shape instance as the shader places it.
WorldBox BoundsOf(const MeshInstance& instance);

static_assert(sizeof(MeshInstance) == 29 * sizeof(float), "the vertex layout expects packed floats");

}  // namespace engine
