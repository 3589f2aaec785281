#include "engine/render/ShaderSource.h"

#include <initializer_list>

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

vec3 WorldPosition() {
    vec4 local = vec4(aPosition.x * iSize.x, aPosition.y * iSize.y + aPosition.w * iSize.w,
                      aPosition.z * iSize.z, 1.0);
    return vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
}

vec3 WorldNormal() {
    vec3 local = aNormal / max(abs(iSize.xyz), vec3(1e-4));
    return normalize(mat3(iNormal0, iNormal1, iNormal2) * local);
}
)";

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

constexpr std::string_view kDepthVertex = R"(
uniform mat4 uLightViewProj;

void main() {
    gl_Position = uLightViewProj * vec4(WorldPosition(), 1.0);
}
)";

// Shadows on the ground without a shadow map: every caster drawn flat onto
// the ground it stands over (iColour.r, the height of that ground's top:
// casters need no colour), moved down the sunlight. Drawn after the ground
// and before everything else, each pixel at most once (the stencil), so the
// ground shows through darkened and the shapes standing on it cover it.
constexpr std::string_view kGroundCommon = R"(
uniform mat4 uViewProj;
uniform vec3 uTravel;         // the direction sunlight travels (y < 0)
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;       // start, end
uniform float uShade;         // sRGB scale of fully shadowed ground (GroundShadows.h)

out vec4 vDarken;

vec2 OnGround(vec3 p) {
    return (p - uTravel * ((p.y - iColour.r) / uTravel.y)).xz;
}

// Places a point of the shadow and fades the darkening where the fog hides
// the ground.
void Emit(vec2 xz) {
    vec3 p = vec3(xz.x, iColour.r, xz.y);
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance(p, uCameraPosition));
    float a = mix(uShade, 1.0, fog);
    float b = 0.055 * (1.0 - a);
    vDarken = vec4(b, b, b, a);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

constexpr std::string_view kGroundShadowVertex = R"(
void main() {
    Emit(OnGround(WorldPosition()));
}
)";

// A ball's or capsule's shadow is the shadow of its outline seen from the
// sun: in the shape's own unit frame (the unit sphere, of diameter 1, swept
// along y by the cap shift) that outline is two half circles joined by
// straight sides. Each vertex of the outline mesh holds its angle's cosine
// and sine (x, y) and its end (w, as a capsule's cap side).
constexpr std::string_view kGroundOutlineVertex = R"(
void main() {
    vec3 scale = max(iSize.xyz, vec3(1e-4));
    // Toward the sun in the unit frame: the inverse of the world matrix is
    // the transpose of its normal matrix.
    vec3 sun = -uTravel;
    vec3 d = normalize(vec3(dot(iNormal0, sun), dot(iNormal1, sun), dot(iNormal2, sun)) / scale);
    vec3 along = vec3(0.0, 1.0, 0.0) - d * d.y;
    if (dot(along, along) < 1e-8) along = vec3(1.0, 0.0, 0.0) - d * d.x;
    along = normalize(along);
    vec3 across = cross(d, along);
    float shift = iSize.w / scale.y;
    vec3 q = vec3(0.0, shift * aPosition.w, 0.0) + 0.5 * (aPosition.x * along + aPosition.y * across);
    vec4 local = vec4(q * scale, 1.0);
    vec3 world = vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
    Emit(OnGround(world));
}
)";

constexpr std::string_view kGroundShadowFragment = R"(
in vec4 vDarken;

layout(location = 0) out vec4 outColour;

void main() {
    outColour = vDarken;
}
)";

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

std::string Join(ShaderDialect dialect, std::initializer_list<std::string_view> parts) {
    std::string out(Header(dialect));
    for (const std::string_view part : parts) out += part;
    return out;
}

constexpr std::string_view kWithShadowMap = "#define SHADOW_MAP 1\n";

}  // namespace

std::string_view Header(ShaderDialect dialect) {
    if (dialect == ShaderDialect::Es300)
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

std::string VertexText(ShaderProgramKind kind, ShaderDialect dialect) {
    switch (kind) {
        case ShaderProgramKind::Mesh:
            return Join(dialect, {kWithShadowMap, kInstanceInputs, kMeshVertex});
        case ShaderProgramKind::Depth:
            return Join(dialect, {kInstanceInputs, kDepthVertex});
        case ShaderProgramKind::Sky:
            return Join(dialect, {kSkyVertex});
        case ShaderProgramKind::MeshUnmapped:
            return Join(dialect, {kInstanceInputs, kMeshVertex});
        case ShaderProgramKind::GroundShadow:
            return Join(dialect, {kInstanceInputs, kGroundCommon, kGroundShadowVertex});
        case ShaderProgramKind::GroundOutline:
            return Join(dialect, {kInstanceInputs, kGroundCommon, kGroundOutlineVertex});
    }
    return {};
}

std::string FragmentText(ShaderProgramKind kind, ShaderDialect dialect) {
    switch (kind) {
        case ShaderProgramKind::Mesh:
            return Join(dialect, {kWithShadowMap, kMeshFragment, kShadowLookup, kMeshShading});
        case ShaderProgramKind::Depth:
            return Join(dialect, {kDepthFragment});
        case ShaderProgramKind::Sky:
            return Join(dialect, {kSkyFragment});
        case ShaderProgramKind::MeshUnmapped:
            return Join(dialect, {kMeshFragment, kMeshShading});
        case ShaderProgramKind::GroundShadow:
        case ShaderProgramKind::GroundOutline:
            return Join(dialect, {kGroundShadowFragment});
    }
    return {};
}

const char* Name(ShaderProgramKind kind) {
    switch (kind) {
        case ShaderProgramKind::Mesh:
            return "mesh";
        case ShaderProgramKind::Depth:
            return "depth";
        case ShaderProgramKind::Sky:
            return "sky";
        case ShaderProgramKind::MeshUnmapped:
            return "mesh-unmapped";
        case ShaderProgramKind::GroundShadow:
            return "ground-shadow";
        case ShaderProgramKind::GroundOutline:
            return "ground-outline";
    }
    return "?";
}

}  // namespace engine::shader
