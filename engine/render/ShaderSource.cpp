/*
 * Builds the GLSL text of each shader program by joining shared pieces after a version header, and
 * makes no GL calls. VertexText and FragmentText pick the pieces for a program kind, and Join puts
 * them together in the order given, which matters because GLSL needs a name declared before its
 * use. The two functions have to be changed together: what a kind's vertex stage passes on must
 * match what its fragment stage reads. The mapped and unmapped mesh programs share their pieces
 * and differ by the SHADOW_MAP define and the lookup piece.
 */
#include "engine/render/ShaderSource.h"

#include <initializer_list>

#include "engine/render/GroundShadowGlsl.h"

namespace engine::shader {

namespace {

// The instance transform shared by the lit and the depth pass, so that a
// shape's shadow is cast by exactly the shape drawn. A capsule's caps keep
// their roundness: the unit sphere is scaled by the diameter and each half is
// pushed out along y by the cap shift.
constexpr std::string_view kInstanceInputs = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec3 iNormal0;
layout(location = 6) in vec3 iNormal1;
layout(location = 7) in vec3 iNormal2;
layout(location = 8) in vec4 iSize;
layout(location = 9) in vec4 iColour;

// A point of the shape's frame (its size applied) in the world.
vec3 ToWorld(vec3 local) {
    vec4 p = vec4(local, 1.0);
    return vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
}

// The size, kept off zero for dividing by.
vec3 SafeSize() {
    return max(abs(iSize.xyz), vec3(1e-4));
}

vec3 WorldPosition() {
    return ToWorld(vec3(aPosition.x * iSize.x, aPosition.y * iSize.y + aPosition.w * iSize.w,
                        aPosition.z * iSize.z));
}

vec3 WorldNormal() {
    vec3 local = aNormal / SafeSize();
    return normalize(mat3(iNormal0, iNormal1, iNormal2) * local);
}
)";

// Vertex stage of the lit pass; it needs kInstanceInputs in front for WorldPosition, WorldNormal
// and iColour. With a fog range of 35 to 150 a vertex 92.5 units away lies halfway and gets fog
// 0.5, one at 63.75 about 0.16. The final * 0.5 + 0.5 takes the light's -1 to 1 clip range to the
// 0 to 1 of texture coordinates and depth.
constexpr std::string_view kMeshVertex = R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform float uNormalOffset;
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;       // start, end

out vec3 vNormal;
out vec4 vColour;
#ifdef SHADOW_MAP
out vec3 vShadowCoord;
#endif
out float vFog;

void main() {
    vec3 world = WorldPosition();
    vec3 normal = WorldNormal();
    vNormal = normal;
    // Fog per vertex: it changes slowly over the distances one shape spans.
    vFog = smoothstep(uFogRange.x, uFogRange.y, distance(world, uCameraPosition));
    vColour = iColour;
#ifdef SHADOW_MAP
    // The light's projection is orthographic (w stays 1), so the map
    // coordinates are linear across a triangle and need no divide per pixel.
    // Looked up a little off the surface so that a face never shadows itself.
    vec4 light = uLightViewProj * vec4(world + normal * uNormalOffset, 1.0);
    vShadowCoord = light.xyz * 0.5 + 0.5;
#endif
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Declarations only, without a main: kMeshShading supplies it and has to follow. vShadowCoord is
// left to kShadowLookup, so the unmapped program has no input that its vertex stage does not
// write.
constexpr std::string_view kMeshFragment = R"(
uniform vec3 uSunDirection;   // toward the sun
uniform vec3 uSunColour;      // linear, times intensity
uniform vec3 uAmbient;        // linear
uniform vec3 uFogColour;      // linear

in vec3 vNormal;
in vec4 vColour;
in float vFog;

layout(location = 0) out vec4 outColour;
)";

// Goes between kMeshFragment and kMeshShading, whose main calls SunVisibility. The result can lie
// between 0 and 1: a point midway between four texels, one of which holds a nearer caster, reads
// 0.75.
constexpr std::string_view kShadowLookup = R"(
uniform float uShadowStrength;  // 0 when the sun casts no shadows
uniform highp sampler2DShadow uShadowMap;

in vec3 vShadowCoord;

// 1 lit, 0 fully shadowed: one bilinear depth comparison (percentage-closer
// filtering over 2 x 2 texels). The map's
// outermost texels are never drawn (ShadowMap), so a lookup off the map,
// clamped to its edge, reads as lit without a bounds check here. Beyond the
// map's far plane the depth is held at the plane, so such a point is lit
// unless a caster lies toward the sun.
float SunVisibility() {
    return texture(uShadowMap, vec3(vShadowCoord.xy, min(vShadowCoord.z, 1.0)));
}
)";

// The order in main matters: the shadow dims the light first, then glow overrides it, so a shape
// with alpha 1 shows neither shading nor shadow, and fog covers both. Shadows fade in as a face
// turns to the sun, reaching full effect at facing 0.2, which hides the hard edge where the lookup
// starts. At facing 0.1 with strength 0.6 a fully shadowed point keeps 1 - 0.6 * 0.5 = 0.7 of its
// light.
constexpr std::string_view kMeshShading = R"(
// The sRGB curve. Above its linear toe, 1.055 c^(1/2.4) - 0.055 is matched
// by a least-squares fit on c, c^(1/2), c^(1/4) and c^(1/8) to within 7e-5
// (a fiftieth of one 8-bit step), with three square roots instead of a pow,
// which a software rasteriser computes slowly.
vec3 ToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 r2 = sqrt(c);
    vec3 r4 = sqrt(r2);
    vec3 r8 = sqrt(r4);
    vec3 high = -0.0186766 * c + 0.6452008 * r2 + 0.7091280 * r4 - 0.3356885 * r8;
    return mix(high, c * 12.92, vec3(lessThanEqual(c, vec3(0.0031308))));
}

void main() {
    vec3 n = normalize(vNormal);
    float facing = max(dot(n, uSunDirection), 0.0);
    // Soft Lambert: from the sky fill on faces turned away to the full sun.
    vec3 light = mix(uAmbient, uSunColour, facing);
#ifdef SHADOW_MAP
    // Only faces turned to the sun can lose it to a shadow; faces turned away
    // already show the fill alone. Without shadows the strength is 0 (no
    // branch on the strength). Faces turned away skip the lookup.
    float visibility = facing > 0.0 ? SunVisibility() : 1.0;
    float occlusion = (1.0 - visibility) * clamp(facing * 5.0, 0.0, 1.0);
    light *= 1.0 - uShadowStrength * occlusion;
#endif
    // Glowing shapes (sparkles, puffs) keep their colour whatever the light.
    light = mix(light, vec3(1.0), vColour.a);
    vec3 c = vColour.rgb * light;
    c = mix(c, uFogColour, vFog);
    outColour = vec4(ToSrgb(c), 1.0);
}
)";

// The renderer sets this matrix from the same fit as the lit pass's uLightViewProj. They must stay
// equal, or lookups would land on the wrong texels.
constexpr std::string_view kDepthVertex = R"(
uniform mat4 uLightViewProj;

void main() {
    gl_Position = uLightViewProj * vec4(WorldPosition(), 1.0);
}
)";

// Empty because depth is written without it, but OpenGL ES does not link a program that lacks a
// fragment stage.
constexpr std::string_view kDepthFragment = R"(
void main() {
}
)";

// Drawn last at the far plane (depth test LEQUAL), so only the pixels no
// shape covered run it.
constexpr std::string_view kSkyVertex = R"(
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;

out vec3 vRay;

void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vRay = far.xyz / far.w - uCameraPosition;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient is mixed in sRGB (as the colours were picked) and written as
// is; at and below the horizon it is exactly the fog colour.
constexpr std::string_view kSkyFragment = R"(
uniform vec3 uSkyTop;      // sRGB
uniform vec3 uSkyHorizon;  // sRGB

in vec3 vRay;

layout(location = 0) out vec4 outColour;

void main() {
    float up = normalize(vRay).y;
    float t = smoothstep(0.0, 0.55, up);
    outColour = vec4(mix(uSkyHorizon, uSkyTop, t), 1.0);
}
)";

// The header comes first because #version must precede everything else in a shader but comments
// and blank space.
std::string Join(ShaderDialect dialect, std::initializer_list<std::string_view> parts) {
    std::string out(Header(dialect));
    for (const std::string_view part : parts) out += part;
    return out;
}

// Has to stand before the pieces that test it, and ends in a line break because a directive takes
// up its whole line.
constexpr std::string_view kWithShadowMap = "#define SHADOW_MAP 1\n";

}  // namespace

// ES gives fragment shaders no default precision for floats, and neither stage one for shadow
// samplers, so they are stated here; desktop GLSL needs none. The view refers to a string literal
// and stays valid after the call.
std::string_view Header(ShaderDialect dialect) {
    if (dialect == ShaderDialect::Es300)
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// The kinds that draw instanced shapes start from kInstanceInputs, so they read one attribute
// layout and can share the same instance buffers. The sky takes no attributes and leaves it out.
std::string VertexText(ShaderProgramKind kind, ShaderDialect dialect) {
    switch (kind) {
        case ShaderProgramKind::Mesh:
            return Join(dialect, {kWithShadowMap, kInstanceInputs, kMeshVertex});
        case ShaderProgramKind::Depth:
            return Join(dialect, {kInstanceInputs, kDepthVertex});
        case ShaderProgramKind::Sky:
            return Join(dialect, {kSkyVertex});
        case ShaderProgramKind::MeshUnmapped:
            // Without the define the shadow coordinate drops out, and uLightViewProj and
            // uNormalOffset are declared but unused.
            return Join(dialect, {kInstanceInputs, kMeshVertex});
        case ShaderProgramKind::GroundRound:
            return Join(dialect, {kInstanceInputs, ground::kCommon, ground::kRoundVertex});
        case ShaderProgramKind::GroundCylinder:
            return Join(dialect, {kInstanceInputs, ground::kCommon, ground::kCylinderVertex});
        case ShaderProgramKind::GroundBox:
            return Join(dialect, {kInstanceInputs, ground::kCommon, ground::kBoxVertex});
    }
    // Reached only by a value outside the enum; the listed kinds all return above.
    return {};
}

std::string FragmentText(ShaderProgramKind kind, ShaderDialect dialect) {
    switch (kind) {
        case ShaderProgramKind::Mesh:
            // The lookup must come before the shading that calls it.
            return Join(dialect, {kWithShadowMap, kMeshFragment, kShadowLookup, kMeshShading});
        case ShaderProgramKind::Depth:
            return Join(dialect, {kDepthFragment});
        case ShaderProgramKind::Sky:
            return Join(dialect, {kSkyFragment});
        case ShaderProgramKind::MeshUnmapped:
            // No lookup piece here: without SHADOW_MAP the call to SunVisibility is cut out of the
            // shading as well.
            return Join(dialect, {kMeshFragment, kMeshShading});
        case ShaderProgramKind::GroundRound:
        case ShaderProgramKind::GroundCylinder:
        case ShaderProgramKind::GroundBox:
            // One fragment stage serves the three ground kinds, so a change to its inputs has to
            // be made in each of their vertex stages.
            return Join(dialect, {ground::kFragment});
    }
    return {};
}

// Renderer::Initialise passes this to ShaderProgram::Build, where it labels the program in error
// messages.
const char* Name(ShaderProgramKind kind) {
    switch (kind) {
        case ShaderProgramKind::Mesh:
            return "mesh";
        case ShaderProgramKind::Depth:
            return "depth";
        case ShaderProgramKind::Sky:
            return "sky";
        case ShaderProgramKind::MeshUnmapped:
            return "mesh_unmapped";
        case ShaderProgramKind::GroundRound:
            return "ground_round";
        case ShaderProgramKind::GroundCylinder:
            return "ground_cylinder";
        case ShaderProgramKind::GroundBox:
            return "ground_box";
    }
    return "?";
}

}  // namespace engine::shader
