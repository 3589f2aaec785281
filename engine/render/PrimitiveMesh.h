#pragma once
// The unit shapes every MeshLook is drawn with, built once on the CPU.
//
// Each fits the unit box centred on the origin: the box is 1 x 1 x 1, the
// sphere has diameter 1, the cylinder diameter 1 and length 1 along y. The
// capsule is a unit sphere split at its equator: position.w is +1 on the upper
// half and -1 on the lower one, and the vertex shader pushes each half out
// along y (see ShaderSource.cpp) so that stretched capsules keep round caps.
//
// Triangles wind counter-clockwise seen from outside in the right-handed
// sense, cross(b - a, c - a) along the outward normal. The left-handed camera
// mirrors that on screen, so the renderer treats clockwise as front-facing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshLook.h"

namespace engine {

struct PrimitiveVertex {
    Vec4 position;  // xyz in the unit box; w the capsule cap side
    Vec3 normal;    // outward, unit length
};

struct PrimitiveMesh {
    std::vector<PrimitiveVertex> vertices;
    std::vector<std::uint16_t> indices;  // triangles

    // segments: around the y axis for the round shapes (at least 6); rings:
    // from pole to pole of the ball and the capsule (even, at least 2; 0
    // picks about half the segments, at least 4).
    static PrimitiveMesh Build(MeshLook::Shape shape, int segments, int rings = 0);
    // The outline of a ball or capsule seen along some direction, for the
    // ground shadows (ShaderSource.cpp): a convex fan of two half circles of
    // segmentsPerEnd steps. position.xy holds the angle's cosine and sine
    // around the outline, position.w the end (+1 or -1) as a capsule's side.
    static PrimitiveMesh Outline(int segmentsPerEnd);
};

}  // namespace engine
