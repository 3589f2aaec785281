#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/ColourSpace.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlApi.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/ShadowFit.h"

namespace engine {

namespace {
constexpr int kShadowUnit = 0;
// Slope-scaled depth offset of the shadow pass, and the lookup's offset off
// the surface in shadow-map texels: together they keep lit faces free of
// self-shadowing stripes without detaching shadows from their casters.
constexpr float kPolygonOffsetFactor = 2.f;
constexpr float kPolygonOffsetUnits = 2.f;
constexpr float kNormalOffsetTexels = 1.5f;
}  // namespace

Renderer::~Renderer() {
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool Renderer::Initialise(std::string* error) {
    if (state_ != State::Fresh) {
        if (error && state_ == State::Failed) *error = error_;
        return state_ == State::Ready;
    }
    state_ = State::Failed;
    const ShaderDialect dialect = ShaderProgram::ContextDialect();
    const struct {
        ShaderProgram* program;
        ShaderProgramKind kind;
    } programs[] = {{&meshProgram_, ShaderProgramKind::Mesh},
                    {&depthProgram_, ShaderProgramKind::Depth},
                    {&skyProgram_, ShaderProgramKind::Sky}};
    for (const auto& p : programs) {
        if (!p.program->Build(shader::Name(p.kind), shader::VertexText(p.kind, dialect),
                              shader::FragmentText(p.kind, dialect), &error_)) {
            if (error) *error = error_;
            return false;
        }
    }
    if (!shadowMap_.Create(settings.shadowMapSize, &error_)) {
        if (error) *error = error_;
        return false;
    }
    const ShaderProgram& m = meshProgram_;
    mesh_ = {m.Location("uViewProj"),       m.Location("uLightViewProj"), m.Location("uNormalOffset"),
             m.Location("uSunDirection"),   m.Location("uSunColour"),     m.Location("uAmbient"),
             m.Location("uShadowStrength"), m.Location("uShadowTexel"),   m.Location("uShadowMap"),
             m.Location("uCameraPosition"), m.Location("uFogColour"),     m.Location("uFogRange")};
    sky_ = {skyProgram_.Location("uInverseViewProj"), skyProgram_.Location("uCameraPosition"),
            skyProgram_.Location("uSkyTop"), skyProgram_.Location("uSkyHorizon")};
    depthViewProj_ = depthProgram_.Location("uLightViewProj");
    batches_ = std::make_unique<ShapeBatches>();
    // The core profile draws nothing without a vertex array bound, even when
    // the sky's vertex shader makes its corners up from gl_VertexID.
    glGenVertexArrays(1, &skyVao_);
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error_ = "renderer set-up left GL error " + std::to_string(e);
        if (error) *error = error_;
        return false;
    }
    state_ = State::Ready;
    return true;
}

void Renderer::Clear(int width, int height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(settings.skyHorizon.r, settings.skyHorizon.g, settings.skyHorizon.b, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Renderer::OnRender(Scene& scene) {
    if (state_ == State::Fresh) {
        std::string error;
        if (!Initialise(&error)) log::Error("renderer: " + error);
    }
    stats_ = {};
    if (state_ != State::Ready) return;
    queue_.Gather(scene);
    Camera* camera = queue_.MainCamera();
    if (!camera) {
        GLint viewport[4] = {0, 0, Camera::kDefaultWidth, Camera::kDefaultHeight};
        glGetIntegerv(GL_VIEWPORT, viewport);
        Clear(viewport[2], viewport[3]);
        return;
    }
    DrawFrame(*camera);
}

void Renderer::DrawFrame(Camera& camera) {
    const Object& eye = camera.GetObject();
    const Vec3 eyePosition = eye.Position();
    const Mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();

    // The sun; without one, a light of the default colours from straight
    // above, unshadowed.
    const DirectionalLight* sun = queue_.Sun();
    const Vec3 travel =
        sun ? glm::normalize(sun->GetObject().Rotation() * math::kForward) : Vec3(0.f, -1.f, 0.f);
    const Vec3 sunColour = sun ? sun->colour : Vec3(1.f);
    const float intensity = sun ? sun->intensity : 1.f;
    const Vec3 ambient = sun ? sun->ambient : Vec3(0.55f, 0.6f, 0.7f);
    const float shadowStrength = sun ? glm::clamp(sun->shadowStrength, 0.f, 1.f) : 0.f;
    const bool shadows = sun && sun->shadows && shadowStrength > 0.f;

    ShapeBatches::ViewPass view;
    view.frustum = Frustum(viewProj);
    view.eye = eyePosition;
    view.pixelsPerUnit =
        static_cast<float>(camera.PixelHeight()) * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    ShadowFit fit;
    ShapeBatches::ShadowPass shadowPass;
    if (shadows) {
        fit =
            ShadowFit::Fit(eyePosition, eye.Rotation(), camera.fieldOfView,
                           static_cast<float>(camera.PixelWidth()) / static_cast<float>(camera.PixelHeight()),
                           camera.nearClipPlane, std::min(settings.shadowDistance, camera.farClipPlane),
                           travel, settings.shadowCasterReach, shadowMap_.Size());
        shadowPass = {Frustum(fit.viewProj), fit.viewProj, fit.texelWorld, shadowMap_.Size()};
    }
    const ShadowMap::TexelRect touched =
        batches_->Fill(queue_.Items(), view, shadows ? &shadowPass : nullptr);
    batches_->Upload();
    stats_.litInstances = batches_->Instances(InstanceBatch::kLit);
    stats_.shadowInstances = batches_->Instances(InstanceBatch::kShadow);
    stats_.litTriangles = batches_->Triangles(InstanceBatch::kLit);
    stats_.shadowTriangles = batches_->Triangles(InstanceBatch::kShadow);
    stats_.particles = queue_.ParticleCount();
    stats_.gathered = queue_.Items().size();

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    if (shadows) {
        // Both faces cast: thin boxes have no back to rely on.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(kPolygonOffsetFactor, kPolygonOffsetUnits);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        shadowMap_.BeginWrite(touched);
        depthProgram_.Use();
        ShaderProgram::Set(depthViewProj_, fit.viewProj);
        batches_->Draw(InstanceBatch::kShadow);
        shadowMap_.EndWrite();
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    Clear(camera.PixelWidth(), camera.PixelHeight());
    // See PrimitiveMesh.h: the left-handed view shows outward faces clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    meshProgram_.Use();
    ShaderProgram::Set(mesh_.viewProj, viewProj);
    ShaderProgram::Set(mesh_.lightViewProj, fit.viewProj);
    ShaderProgram::Set(mesh_.normalOffset, fit.texelWorld * kNormalOffsetTexels);
    ShaderProgram::Set(mesh_.sunDirection, -travel);
    ShaderProgram::Set(mesh_.sunColour, colour::SrgbToLinear(sunColour) * intensity);
    ShaderProgram::Set(mesh_.ambient, colour::SrgbToLinear(ambient));
    ShaderProgram::Set(mesh_.shadowStrength, shadows ? shadowStrength : 0.f);
    ShaderProgram::Set(mesh_.shadowTexel, Vec2(1.f / static_cast<float>(shadowMap_.Size())));
    ShaderProgram::SetInt(mesh_.shadowMap, kShadowUnit);
    ShaderProgram::Set(mesh_.cameraPosition, eyePosition);
    ShaderProgram::Set(mesh_.fogColour, colour::SrgbToLinear(settings.skyHorizon));
    ShaderProgram::Set(mesh_.fogRange,
                       Vec2(settings.fogStart, std::max(settings.fogEnd, settings.fogStart + 0.01f)));
    shadowMap_.BindTexture(kShadowUnit);
    batches_->Draw(InstanceBatch::kLit);

    // The sky last, only where nothing was drawn, and only on the rows above
    // the horizon (below it the sky is the clear colour).
    const SkyRows sky = SkyRowsFor(viewProj, eye.Forward(), eye.Up(), camera.PixelHeight());
    if (sky.count > 0) DrawSky(viewProj, eyePosition, sky, camera.PixelWidth());
    glUseProgram(0);
}

void Renderer::DrawSky(const Mat4& viewProj, const Vec3& eyePosition, const SkyRows& rows, int width) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, rows.first, width, rows.count);
    glDisable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    skyProgram_.Use();
    ShaderProgram::Set(sky_.inverseViewProj, glm::inverse(viewProj));
    ShaderProgram::Set(sky_.cameraPosition, eyePosition);
    ShaderProgram::Set(sky_.top, settings.skyTop);
    ShaderProgram::Set(sky_.horizon, settings.skyHorizon);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
