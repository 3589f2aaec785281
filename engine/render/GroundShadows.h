#pragma once
// The sun's shadows on the ground cover, drawn into the lit pass without a
// shadow map (RenderSettings::ShadowMethod::Ground).
//
// Each frame, between the ground cover and everything else:
//   - every caster is drawn as its outline seen from the sun, whatever its
//     stretch or turn (exact for a box; the round ends of balls, capsules
//     and cylinders in 6 to 12 sides, as their size on screen asks), moved
//     down the sunlight onto the top of the ground it stands over
//     (GroundReceivers.h);
//   - the stencil lets each pixel darken once, however many casters overlap
//     there, and the shapes drawn afterwards cover the shadow where they
//     stand.
// A ground pixel in shadow ends up as the lit shader would draw it with the
// sun's share taken away by the light's shadowStrength: sRGB is a power
// curve above its toe, so scaling the linear colour by m scales the stored
// value plus 0.055 by m^(1/2.4), one reverse-subtract blend. Where the fog
// covers the ground the darkening fades with it.
//
// What it leaves out against the map: shadows on anything but ground cover
// (units, props, gates receive none) and soft edges.
//
// Contract: Initialise with the GL context current (it owns GL programs);
// Draw expects the ground cover drawn and the stencil cleared to 0, and
// leaves blending, stencil and culling off and the depth test and writes on.
#include <string>

#include "engine/core/Math.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShapeBatches.h"

namespace engine {

class GroundShadows {
public:
    struct View {
        Mat4 viewProj{1.f};
        Vec3 eyePosition{0.f};
        Vec3 travel{0.f, -1.f, 0.f};  // the direction sunlight travels
        float strength = 0.f;         // the light's shadowStrength
        Vec2 fogRange{0.f, 1.f};      // start, end
    };

    bool Initialise(ShaderDialect dialect, std::string* error);
    void Draw(const ShapeBatches& batches, const View& view) const;

    // The sRGB scale a fully shadowed level ground pixel's stored value
    // (plus 0.055) takes: (1 - strength * min(5 facing, 1))^(1/2.4), facing
    // the sun's height over the ground, as the lit shader darkens it.
    static float Shade(float strength, const Vec3& travel);

private:
    struct Uniforms {
        int viewProj = -1, travel = -1, cameraPosition = -1, fogRange = -1, shade = -1;
    };
    static Uniforms Locate(const ShaderProgram& program);

    struct Program {
        ShaderProgram program;
        Uniforms uniforms;
        ShapeBatches::CasterKind casters = ShapeBatches::CasterKind::Round;
    };
    static void Use(const Program& p, const View& view, float shade);

    Program programs_[3];
};

}  // namespace engine
