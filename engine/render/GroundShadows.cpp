#include "engine/render/GroundShadows.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GlApi.h"

namespace engine {

bool GroundShadows::Initialise(ShaderDialect dialect, std::string* error) {
    const struct {
        ShaderProgram* program;
        ShaderProgramKind kind;
    } programs[] = {{&flat_, ShaderProgramKind::GroundShadow}, {&outline_, ShaderProgramKind::GroundOutline}};
    for (const auto& p : programs)
        if (!p.program->Build(shader::Name(p.kind), shader::VertexText(p.kind, dialect),
                              shader::FragmentText(p.kind, dialect), error))
            return false;
    flatUniforms_ = Locate(flat_);
    outlineUniforms_ = Locate(outline_);
    return true;
}

float GroundShadows::Shade(float strength, const Vec3& travel) {
    const float facing = std::max(-travel.y, 0.f);
    const float linear = 1.f - std::clamp(strength, 0.f, 1.f) * std::clamp(facing * 5.f, 0.f, 1.f);
    return std::pow(linear, 1.f / 2.4f);
}

GroundShadows::Uniforms GroundShadows::Locate(const ShaderProgram& p) {
    return {p.Location("uViewProj"), p.Location("uTravel"), p.Location("uCameraPosition"),
            p.Location("uFogRange"), p.Location("uShade")};
}

void GroundShadows::SetUniforms(const ShaderProgram& program, const Uniforms& u, const View& view) {
    program.Use();
    ShaderProgram::Set(u.viewProj, view.viewProj);
    ShaderProgram::Set(u.travel, view.travel);
    ShaderProgram::Set(u.cameraPosition, view.eyePosition);
    ShaderProgram::Set(u.fogRange, view.fogRange);
    ShaderProgram::Set(u.shade, Shade(view.strength, view.travel));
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
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_REVERSE_SUBTRACT);  // stored * a - 0.055 (1 - a)
    glBlendFunc(GL_ONE, GL_SRC_ALPHA);

    // A flattened closed mesh covers its shadow twice, once with each
    // winding: one is enough.
    glEnable(GL_CULL_FACE);
    SetUniforms(flat_, flatUniforms_, view);
    batches.DrawCasters(ShapeBatches::CasterKind::Flattened);
    glDisable(GL_CULL_FACE);
    SetUniforms(outline_, outlineUniforms_, view);
    batches.DrawCasters(ShapeBatches::CasterKind::Outline);

    glDisable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
