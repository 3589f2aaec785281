#pragma once
// The ground shadows' GLSL (GroundShadows.h), put together by ShaderSource.cpp
// after the shared instance inputs: kCommon, then one of the three vertex
// bodies; kFragment for all three.
#include <string_view>

namespace engine::shader::ground {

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
inline constexpr std::string_view kCommon = R"(
uniform mat4 uViewProj;
uniform vec3 uTravel;         // the direction sunlight travels (y < 0)
uniform vec3 uCameraPosition;
uniform vec2 uFogRange;       // start, end
uniform float uShade;         // sRGB scale of fully shadowed ground (GroundShadows.h)

out vec4 vDarken;

// Toward the sun, in the unit frame.
vec3 SunInUnitFrame() {
    vec3 sun = -uTravel;
    return normalize(vec3(dot(iNormal0, sun), dot(iNormal1, sun), dot(iNormal2, sun)) / SafeSize());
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
    vec3 world = ToWorld(q * SafeSize());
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
inline constexpr std::string_view kRoundVertex = R"(
void main() {
    vec3 d = SunInUnitFrame();
    vec3 along = Across(d);
    vec3 side = cross(d, along);
    float shift = iSize.w / SafeSize().y;
    Emit(vec3(0.0, shift * aPosition.w, 0.0) + 0.5 * (aPosition.x * along + aPosition.y * side));
}
)";

// A cylinder: half of one cap's rim and the opposite half of the other's,
// split where the rim runs along the axis as seen from the sun.
inline constexpr std::string_view kCylinderVertex = R"(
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
inline constexpr std::string_view kBoxVertex = R"(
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

inline constexpr std::string_view kFragment = R"(
in vec4 vDarken;

layout(location = 0) out vec4 outColour;

void main() {
    outColour = vDarken;
}
)";

}  // namespace engine::shader::ground
