#include "engine/render/Renderer.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/ColourSpace.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Frustum.h"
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
// Texels around a caster's bounding circle that still count as touched (the
// depth offset's slope and rounding).
constexpr float kCasterMarginTexels = 2.f;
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
    const ShaderDialect dialect = ShaderDialect::Desktop330;
    const struct {
        ShaderProgram* program;
        ShaderProgramKind kind;
    } programs[] = {{&meshProgram_, ShaderProgramKind::Mesh},
                    {&depthProgram_, ShaderProgramKind::Depth},
                    {&skyProgram_, ShaderProgramKind::Sky}};
    for (const auto& p : programs) {
        std::string frag = shader::FragmentText(p.kind, dialect);
        if (const char* e = std::getenv("MP_EXP"); e && std::string(e).find("taps1") != std::string::npos) {
            auto a = frag.find("    sum += texture"); auto b = frag.find("return sum * 0.25;");
            if (a != std::string::npos) frag = frag.substr(0, a) + "return sum;" + frag.substr(b + 18);
        }
        if (const char* e = std::getenv("MP_EXP"); e && std::string(e).find("nofrag") != std::string::npos && p.kind == ShaderProgramKind::Mesh) {
            auto a = frag.find("void main() {\n    vec3 n");
            frag = frag.substr(0, a) + "void main() { outColour = vec4(vColour.rgb, 1.0); }\n";
        }
        if (const char* e = std::getenv("MP_EXP"); e && std::string(e).find("nosample") != std::string::npos) {
            auto a = frag.find("if (uShadowsOn > 0.5)");
            if (a != std::string::npos) frag.replace(a, 21, "if (uShadowsOn > 5.5)");
        }
        if (const char* e = std::getenv("MP_EXP"); e && std::string(e).find("nosrgb") != std::string::npos) {
            auto a = frag.find("outColour = vec4(ToSrgb(c), 1.0);");
            if (a != std::string::npos) frag.replace(a, 33, "outColour = vec4(c, 1.0);");
        }
        if (const char* e = std::getenv("MP_EXP"); e && std::string(e).find("novis") != std::string::npos) {
            auto a = frag.find("    vec3 p = vLightClip"); auto b = frag.find("return sum * 0.25;");
            if (a != std::string::npos) frag = frag.substr(0, a) + "return 1.0;" + frag.substr(b + 18);
        }
        if (const char* e = std::getenv("MP_EXP"); e && std::string(e).find("nofog") != std::string::npos) {
            auto a = frag.find("c = mix(c, uFogColour, fog);");
            if (a != std::string::npos) frag.replace(a, 28, "");
        }
        if (!p.program->Build(shader::Name(p.kind), shader::VertexText(p.kind, dialect),
                              frag, &error_)) {
            if (error) *error = error_;
            return false;
        }
    }
    if (!shadowMap_.Create(settings.shadowMapSize, &error_)) {
        if (error) *error = error_;
        return false;
    }
    const ShaderProgram& m = meshProgram_;
    mesh_ = {m.Location("uViewProj"),      m.Location("uLightViewProj"), m.Location("uNormalOffset"),
             m.Location("uSunDirection"),  m.Location("uSunColour"),     m.Location("uAmbient"),
             m.Location("uShadowStrength"), m.Location("uShadowsOn"),    m.Location("uShadowTexel"),
             m.Location("uShadowMap"),     m.Location("uCameraPosition"), m.Location("uFogColour"),
             m.Location("uFogRange")};
    sky_ = {skyProgram_.Location("uInverseViewProj"), skyProgram_.Location("uCameraPosition"),
            skyProgram_.Location("uSkyTop"), skyProgram_.Location("uSkyHorizon")};
    depthViewProj_ = depthProgram_.Location("uLightViewProj");
    for (int s = 0; s < 4; ++s)
        batches_[s] = std::make_unique<InstanceBatch>(PrimitiveMesh::Build(static_cast<MeshLook::Shape>(s), kSegments));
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
    const Vec3 travel = sun ? glm::normalize(sun->GetObject().Rotation() * math::kForward) : Vec3(0.f, -1.f, 0.f);
    const Vec3 sunColour = sun ? sun->colour : Vec3(1.f);
    const float intensity = sun ? sun->intensity : 1.f;
    const Vec3 ambient = sun ? sun->ambient : Vec3(0.55f, 0.6f, 0.7f);
    const float shadowStrength = sun ? glm::clamp(sun->shadowStrength, 0.f, 1.f) : 0.f;
    const bool shadows = sun && sun->shadows && shadowStrength > 0.f;
    ShadowFit fit;
    if (shadows)
        fit = ShadowFit::Fit(eyePosition, eye.Rotation(), camera.fieldOfView, camera.Aspect(), camera.nearClipPlane,
                             std::min(settings.shadowDistance, camera.farClipPlane), travel,
                             settings.shadowCasterReach, shadowMap_.Size());

    for (auto& b : batches_) b->Clear();
    const Frustum view(viewProj);
    const Frustum lightBox(fit.viewProj);
    // The shadow-map texels the casters can touch, to clear no more than that.
    const float mapSize = static_cast<float>(shadowMap_.Size());
    Vec2 castersMin(mapSize), castersMax(0.f);
    for (const RenderQueue::Item& item : queue_.Items()) {
        const Vec3 centre = item.instance.Centre();
        InstanceBatch& batch = *batches_[item.shape & 3];
        if (view.Overlaps(centre, item.radius)) batch.Add(InstanceBatch::kLit, item.instance);
        if (shadows && item.castsShadow && lightBox.Overlaps(centre, item.radius)) {
            batch.Add(InstanceBatch::kShadow, item.instance);
            static bool dbgc = std::getenv("MP_CASTERS") != nullptr;
            if (dbgc) std::fprintf(stderr, "CASTER shape %d r %.2f at %.1f %.1f %.1f size %.2f %.2f %.2f\n", item.shape, item.radius, centre.x, centre.y, centre.z, item.instance.size.x, item.instance.size.y, item.instance.size.z);
            const Vec2 texel = (Vec2(fit.viewProj * Vec4(centre, 1.f)) * 0.5f + 0.5f) * mapSize;
            const float reach = item.radius / fit.texelWorld + kCasterMarginTexels;
            castersMin = glm::min(castersMin, texel - reach);
            castersMax = glm::max(castersMax, texel + reach);
        }
    }
    for (auto& b : batches_) {
        b->Upload();
        stats_.litInstances += b->Count(InstanceBatch::kLit);
        stats_.shadowInstances += b->Count(InstanceBatch::kShadow);
        stats_.litTriangles += b->Count(InstanceBatch::kLit) * b->TriangleCount();
        stats_.shadowTriangles += b->Count(InstanceBatch::kShadow) * b->TriangleCount();
    }
    stats_.particles = queue_.ParticleCount();
    stats_.gathered = queue_.Items().size();

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    if (shadows) {
        // Both faces cast: thin boxes (cells, road) have no back to rely on.
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(kPolygonOffsetFactor, kPolygonOffsetUnits);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        shadowMap_.BeginWrite({static_cast<int>(std::floor(castersMin.x)), static_cast<int>(std::floor(castersMin.y)),
                               static_cast<int>(std::ceil(castersMax.x)), static_cast<int>(std::ceil(castersMax.y))});
        depthProgram_.Use();
        ShaderProgram::Set(depthViewProj_, fit.viewProj);
        for (const auto& b : batches_) b->Draw(InstanceBatch::kShadow);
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
    ShaderProgram::Set(mesh_.shadowStrength, shadowStrength);
    ShaderProgram::Set(mesh_.shadowsOn, shadows ? 1.f : 0.f);
    ShaderProgram::Set(mesh_.shadowTexel, Vec2(1.f / static_cast<float>(shadowMap_.Size())));
    ShaderProgram::SetInt(mesh_.shadowMap, kShadowUnit);
    ShaderProgram::Set(mesh_.cameraPosition, eyePosition);
    ShaderProgram::Set(mesh_.fogColour, colour::SrgbToLinear(settings.skyHorizon));
    ShaderProgram::Set(mesh_.fogRange, Vec2(settings.fogStart, std::max(settings.fogEnd, settings.fogStart + 0.01f)));
    shadowMap_.BindTexture(kShadowUnit);
    static bool q = std::getenv("MP_QUERY") != nullptr;
    GLuint query = 0;
    if (q) { glGenQueries(1, &query); glBeginQuery(GL_SAMPLES_PASSED, query); }
    for (const auto& b : batches_) b->Draw(InstanceBatch::kLit);
    if (q) { glEndQuery(GL_SAMPLES_PASSED); GLuint n = 0; glGetQueryObjectuiv(query, GL_QUERY_RESULT, &n); std::fprintf(stderr, "QUERY lit samples %u\n", n); glDeleteQueries(1, &query); }

    // The sky last, only where nothing was drawn.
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
    glUseProgram(0);
}

}  // namespace engine
