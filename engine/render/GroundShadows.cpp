/*
 * Darkens the ground where casters block the sun by blending their outlines over the colours
 * already drawn. Initialise builds one program per caster kind and looks up its uniforms; Draw
 * sets the stencil and blend state, gets one scale from Shade, and runs each program over its own
 * casters.
 */
#include "engine/render/GroundShadows.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/render/GlApi.h"

namespace engine {

bool GroundShadows::Initialise(ShaderDialect dialect, std::string* error) {
    const struct {
        ShaderProgramKind kind;
        ShapeBatches::CasterKind casters;
    } kinds[] = {{ShaderProgramKind::GroundRound, ShapeBatches::CasterKind::Round},
                 {ShaderProgramKind::GroundCylinder, ShapeBatches::CasterKind::Cylinder},
                 {ShaderProgramKind::GroundBox, ShapeBatches::CasterKind::Box}};
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        Program& p = programs_[i];
        if (!p.program.Build(shader::Name(kinds[i].kind), shader::VertexText(kinds[i].kind, dialect),
                             shader::FragmentText(kinds[i].kind, dialect), error))
            return false;
        p.uniforms = Locate(p.program);
        p.casters = kinds[i].casters;
    }
    return true;
}

float GroundShadows::Shade(float strength, const Vec3& travel) {
    const float facing = std::max(-travel.y, 0.f);
    // Low sun weakens the shadow: travel.y of -0.1 halves the strength, so 0.6 leaves 1 - 0.6 *
    // 0.5 = 0.7 of the linear light, about 0.86 after the power. Light travelling level or upwards
    // gives 1, no darkening.
    const float linear = 1.f - std::clamp(strength, 0.f, 1.f) * std::clamp(facing * 5.f, 0.f, 1.f);
    return std::pow(linear, 1.f / 2.4f);
}

GroundShadows::Uniforms GroundShadows::Locate(const ShaderProgram& p) {
    return {p.Location("uViewProj"), p.Location("uTravel"), p.Location("uCameraPosition"),
            p.Location("uFogRange"), p.Location("uShade")};
}

void GroundShadows::Use(const Program& p, const View& view, float shade) {
    p.program.Use();
    ShaderProgram::Set(p.uniforms.viewProj, view.viewProj);
    ShaderProgram::Set(p.uniforms.travel, view.travel);
    ShaderProgram::Set(p.uniforms.cameraPosition, view.eyePosition);
    ShaderProgram::Set(p.uniforms.fogRange, view.fogRange);
    ShaderProgram::Set(p.uniforms.shade, shade);
}

void GroundShadows::Draw(const ShapeBatches& batches, const View& view) const {
    glDepthMask(GL_FALSE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Drawn straight after the ground: every pixel under a shadow shows
    // ground (or the clear colour where no ground lies, which no caster
    // stands over), and needs no depth test against it.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    // The first fragment on a pixel finds 0, passes and writes the reference value 1; later ones
    // find 1 and fail.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);  // stored * a - 0.055 (1 - a)
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);

    // An outline faces the camera either way round.
    glDisable(GL_CULL_FACE);
    const float shade = Shade(view.strength, view.travel);
    // The stencil is not cleared between programs, so a ball's shadow overlapping a box's does not
    // darken the pixel again.
    for (const Program& p : programs_) {
        Use(p, view, shade);
        batches.DrawCasters(p.casters);
    }

    glDisable(GL_BLEND);
    // The equation outlives glDisable, so a later blended draw would subtract without this reset.
    // The blend factors stay changed.
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
