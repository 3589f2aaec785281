#pragma once
// The renderer's GLSL, written once for both targets: the bodies use only the
// common subset of GLSL 330 core and GLSL ES 300 (explicit float literals,
// layout locations on vertex inputs, texture() sampling), and the dialect
// only decides the header line(s) put in front.
#include <string>
#include <string_view>

namespace engine {

enum class ShaderDialect {
    Desktop330,  // OpenGL 3.3 core
    Es300,       // OpenGL ES 3.0 (phones)
};

enum class ShaderProgramKind {
    Mesh,            // lit, shadowed through the shadow map, fogged instanced shapes
    Depth,           // the same shapes into the shadow map
    Sky,             // the background gradient, one full-screen triangle
    MeshUnmapped,    // Mesh without the shadow map: lit and fogged only
    GroundRound,     // a ball's or capsule's outline seen from the sun, on its ground
    GroundCylinder,  // a cylinder's
    GroundBox,       // a box's
};

namespace shader {

// Everything in front of a body: "#version ..." and, for ES, the default
// precisions.
std::string_view Header(ShaderDialect dialect);
std::string VertexText(ShaderProgramKind kind, ShaderDialect dialect);
std::string FragmentText(ShaderProgramKind kind, ShaderDialect dialect);
const char* Name(ShaderProgramKind kind);

// Vertex inputs shared by the mesh and depth programs; InstanceBatch binds
// its buffers to these locations.
namespace attr {
constexpr unsigned kPosition = 0;    // vec4: unit shape xyz, w the capsule cap side (-1, 0, +1)
constexpr unsigned kNormal = 1;      // vec3
constexpr unsigned kRow0 = 2;        // vec4 x3: the world matrix's rows (affine)
constexpr unsigned kNormalCol0 = 5;  // vec3 x3: the world normal matrix's columns
constexpr unsigned kSize = 8;        // vec4: scale of the unit shape xyz, w the capsule cap shift
constexpr unsigned kColour = 9;      // vec4: linear colour, w the glow
}  // namespace attr

}  // namespace shader
}  // namespace engine
