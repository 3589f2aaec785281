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

// Shadows on the ground without a shadow map: every caster's outline seen
// from the sun, drawn onto the ground it stands over (iColour.r, the height
// of that ground's top: casters need no colour) along the sunlight. Drawn
// after the ground and before everything else, each pixel at most once (the
// stencil), so the ground shows through darkened and the shapes standing on
// it cover it.
//
// The outline is worked out in the shape's unit frame (the unit box, or the
// unit sphere or cylinder of diameter 1, a capsule's sphere swept along y by
// its cap shift): the world matrix's inverse is the transpose of its normal
// matrix, divided by the size. Points there that differ along the sun's
// direction land on the same ground, so the outline may lie in any plane.
// The outline meshes (PrimitiveMesh::Outline) hold each vertex's angle's
// cosine and sine (x, y) and its end (w, +1 or -1): a fan of two halves.
constexpr std::string_view kGroundCommon = R"(
uniform mat4 uViewProj;
uniform vec3 uTravel;         // the direction sunlight travels (y < 0)
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;       // start, end
uniform float uShade;         // sRGB scale of fully shadowed ground (GroundShadows.h)

out vec4 vDarken;

vec3 Scale() {
    return max(iSize.xyz, vec3(1e-4));
}

// Toward the sun, in the unit frame.
vec3 SunInUnitFrame() {
    vec3 sun = -uTravel;
    return normalize(vec3(dot(iNormal0, sun), dot(iNormal1, sun), dot(iNormal2, sun)) / Scale());
}

// Unit y, or unit x when looking down y, made square to d.
vec3 Across(vec3 d) {
    vec3 a = vec3(0.0, 1.0, 0.0) - d * d.y;
    if (dot(a, a) < 1e-8) a = vec3(1.0, 0.0, 0.0) - d * d.x;
    return normalize(a);
}

// A point of the unit frame onto its ground, then placed, with the
// darkening faded where the fog hides the ground.
void Emit(vec3 q) {
    vec4 local = vec4(q * Scale(), 1.0);
    vec3 world = vec3(dot(iRow0, local), dot(iRow1, local), dot(iRow2, local));
    vec3 p = world - uTravel * ((world.y - iColour.r) / uTravel.y);
    float fog = smoothstep(uFogRange.x, uFogRange.y, distance(p, uCameraPosition));
    float a = mix(uShade, 1.0, fog);
    float b = 0.055 * (1.0 - a);
    vDarken = vec4(b, b, b, a);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// A ball or capsule: two half circles of radius 0.5 around its ends, joined
// by straight sides.
constexpr std::string_view kGroundRoundVertex = R"(
void main() {
    vec3 d = SunInUnitFrame();
    vec3 along = Across(d);
    vec3 side = cross(d, along);
    float shift = iSize.w / Scale().y;
    Emit(vec3(0.0, shift * aPosition.w, 0.0) + 0.5 * (aPosition.x * along + aPosition.y * side));
}
)";

// A cylinder: half of one cap's rim and the opposite half of the other's,
// split where the rim runs along the axis as seen from the sun.
constexpr std::string_view kGroundCylinderVertex = R"(
void main() {
    vec3 d = SunInUnitFrame();
    vec2 split = vec2(d.z, -d.x);
    split = dot(split, split) > 1e-12 ? normalize(split) : vec2(1.0, 0.0);
    // Angle from the split: the +1 end's half runs 0..180 degrees, the -1
    // end's 180..360 (the mesh's angles turned by 90 degrees).
    vec2 turn = vec2(-aPosition.y, aPosition.x);
    vec2 rim = vec2(split.x * turn.x - split.y * turn.y, split.y * turn.x + split.x * turn.y);
    // Which cap that half belongs to: the one on its side of the split.
    vec3 p0 = vec3(split.x, 0.0, split.y);
    vec3 middle = vec3(-split.y, 0.0, split.x);
    float side = sign(dot(cross(p0, middle), d)) * sign(dot(cross(p0, vec3(0.0, 1.0, 0.0)), d));
    float cap = aPosition.w * (side < 0.0 ? -1.0 : 1.0);
    Emit(vec3(0.5 * rim.x, 0.5 * cap, 0.5 * rim.y));
}
)";

// A box: its outline from the sun is the hexagon its three edge directions
// sweep (one edge of each direction per half), taken in the order of their
// angles; vertex i of the six-vertex outline mesh is corner i of it.
constexpr std::string_view kGroundBoxVertex = R"(
void main() {
    vec3 d = SunInUnitFrame();
    vec3 u = Across(d), v = cross(d, u);
    vec3 e[3];
    float angle[3];
    for (int i = 0; i < 3; ++i) {
        vec3 axis = vec3(i == 0 ? 1.0 : 0.0, i == 1 ? 1.0 : 0.0, i == 2 ? 1.0 : 0.0);
        vec3 g = axis - d * d[i];
        float t = atan(dot(g, v), dot(g, u));
        // Every edge pointing into one half turn, [0, pi).
        if (t < 0.0 || t > 3.1415926) {
            g = -g;
            t = t < 0.0 ? t + 3.14159265 : 0.0;
        }
        e[i] = g;
        angle[i] = t;
    }
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 2; ++i)
            if (angle[i] > angle[i + 1]) {
                float ta = angle[i];
                angle[i] = angle[i + 1];
                angle[i + 1] = ta;
                vec3 tg = e[i];
                e[i] = e[i + 1];
                e[i + 1] = tg;
            }
    int k = gl_VertexID;
    vec3 p = -0.5 * (e[0] + e[1] + e[2]);
    for (int i = 0; i < 6; ++i)
        if (i < k) p += i < 3 ? e[i] : -e[i - 3];
    Emit(p);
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
        case ShaderProgramKind::GroundRound:
            return Join(dialect, {kInstanceInputs, kGroundCommon, kGroundRoundVertex});
        case ShaderProgramKind::GroundCylinder:
            return Join(dialect, {kInstanceInputs, kGroundCommon, kGroundCylinderVertex});
        case ShaderProgramKind::GroundBox:
            return Join(dialect, {kInstanceInputs, kGroundCommon, kGroundBoxVertex});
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
        case ShaderProgramKind::GroundRound:
        case ShaderProgramKind::GroundCylinder:
        case ShaderProgramKind::GroundBox:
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
        case ShaderProgramKind::GroundRound:
            return "ground-round";
        case ShaderProgramKind::GroundCylinder:
            return "ground-cylinder";
        case ShaderProgramKind::GroundBox:
            return "ground-box";
    }
    return "?";
}

}  // namespace engine::shader
