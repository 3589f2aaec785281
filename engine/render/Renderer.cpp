/*
 * Takes a scene to GL draws in two stages: planning, which fills the instance batches and a
 * FramePlan, and drawing, which reads them. Gather collects the scene, PlanFrame batches it, then
 * PrepareShadows, Upload, DrawShadows and DrawWorld run in that order. With a FrameCanvas the
 * planning happens in OnBeforeRender, its result waits in plan_, and DrawInto repeats DrawWorld
 * for each region; without one OnRender does both stages at once. The batches are shared state
 * that later steps trim, so whatever drops instances has to come before the upload.
 */
#include "engine/render/Renderer.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/ColourSpace.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/FrameCanvas.h"
#include "engine/render/GlApi.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/ShadowHold.h"
#include "engine/render/WorldFootprints.h"

namespace engine {

namespace {
// Texture unit of the shadow map. DrawWorld uses it twice, for the sampler uniform and for the
// bind, and the two must agree.
constexpr int kShadowUnit = 0;
// Slope-scaled depth offset of the shadow pass, and the lookup's offset off
// the surface in shadow-map texels: together they keep lit faces free of
// self-shadowing stripes without detaching shadows from their casters.
constexpr float kPolygonOffsetFactor = 2.f;
constexpr float kPolygonOffsetUnits = 2.f;
constexpr float kNormalOffsetTexels = 1.5f;
// The lowest sun (the height of its travel's unit vector) the ground shadows
// are drawn for; lower, a shadow stretches more than 20 times its caster's size.
constexpr float kLowestGroundSun = 0.05f;
}  // namespace

// skyVao_ stays 0 until Initialise reaches its last steps, so a renderer that was never set up
// makes no GL call here.
Renderer::~Renderer() {
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

// Runs its work once. A later call repeats the first outcome: true when ready, or false with the
// stored error text when failed, so a failure is never retried.
bool Renderer::Initialise(std::string* error) {
    if (state_ != State::Fresh) {
        if (error && state_ == State::Failed) *error = error_;
        return state_ == State::Ready;
    }
    // Set to Failed before the work starts, so that each early return below leaves the right state
    // behind; only the last lines turn it to Ready.
    state_ = State::Failed;
    // Copied once because the shaders and the shadow target are built for it: changing
    // settings.shadowMethod afterwards has no effect on MapShadows().
    method_ = settings.shadowMethod;
    const ShaderDialect dialect = ShaderProgram::ContextDialect();
    const struct {
        ShaderProgram* program;
        ShaderProgramKind kind;
        bool wanted;
    } programs[] = {
        {&meshProgram_, MapShadows() ? ShaderProgramKind::Mesh : ShaderProgramKind::MeshUnmapped, true},
        {&depthProgram_, ShaderProgramKind::Depth, MapShadows()},
        {&skyProgram_, ShaderProgramKind::Sky, true}};
    for (const auto& p : programs) {
        if (!p.wanted) continue;
        if (!p.program->Build(shader::Name(p.kind), shader::VertexText(p.kind, dialect),
                              shader::FragmentText(p.kind, dialect), &error_)) {
            if (error) *error = error_;
            return false;
        }
    }
    const bool shadowsReady = MapShadows() ? shadowMap_.Create(settings.shadowMapSize, &error_)
                                           : groundShadows_.Initialise(dialect, &error_);
    if (!shadowsReady) {
        if (error) *error = error_;
        return false;
    }
    const ShaderProgram& m = meshProgram_;
    // Filled by position, so the order here must stay that of the fields of MeshUniforms. The
    // unmapped program has no active shadow uniforms; their locations are -1 and DrawWorld can set
    // them regardless.
    mesh_ = {m.Location("uViewProj"),       m.Location("uLightViewProj"), m.Location("uNormalOffset"),
             m.Location("uSunDirection"),   m.Location("uSunColour"),     m.Location("uAmbient"),
             m.Location("uShadowStrength"), m.Location("uShadowMap"),     m.Location("uCameraPosition"),
             m.Location("uFogColour"),      m.Location("uFogRange")};
    sky_ = {skyProgram_.Location("uInverseViewProj"), skyProgram_.Location("uCameraPosition"),
            skyProgram_.Location("uSkyTop"), skyProgram_.Location("uSkyHorizon")};
    depthViewProj_ = depthProgram_.Location("uLightViewProj");
    batches_ = std::make_unique<ShapeBatches>();
    // The core profile draws nothing without a vertex array bound, even when
    // the sky's vertex shader makes its corners up from gl_VertexID.
    glGenVertexArrays(1, &skyVao_);
    // GL keeps an error flagged until it is read, so one check here covers the calls above, and
    // would also report an error left from before Initialise.
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error_ = "renderer set-up left GL error " + std::to_string(e);
        if (error) *error = error_;
        return false;
    }
    state_ = State::Ready;
    return true;
}

// Clears framebuffer 0 whole. The scissor has to be off because glClear obeys it.
void Renderer::Clear(int width, int height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    ClearBound();
}

// Clears whatever framebuffer is bound. glClear obeys the write masks, so they are opened first;
// this is also what turns colour writes on again after DrawShadows switched them off. The scissor
// is left alone, so that in a canvas region only that region is cleared.
void Renderer::ClearBound() const {
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The horizon colour goes out in sRGB as it is, just as the sky shader writes it, so the
    // cleared rows below the horizon meet the gradient without a seam.
    glClearColor(settings.skyHorizon.r, settings.skyHorizon.g, settings.skyHorizon.b, 1.f);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void Renderer::OnBeforeRender(Scene& scene) {
    planned_ = false;
    if (FrameCanvas* canvas = scene.GetSystem<FrameCanvas>()) Plan(scene, *canvas);
}

// Null can mean no camera or a renderer that is not ready, so callers check state_ before they
// read it as a missing camera. A failed set-up is logged once, since state_ is no longer Fresh on
// the next frame.
Camera* Renderer::Gather(Scene& scene) {
    if (state_ == State::Fresh) {
        std::string error;
        if (!Initialise(&error)) log::Error("renderer: " + error);
    }
    stats_ = {};
    if (state_ != State::Ready) return nullptr;
    frame_ = scene.GetTime().frameCount;
    queue_.Gather(scene);
    return queue_.MainCamera();
}

// Gathers and plans without drawing. planned_ is set even when there is nothing to draw, so that
// OnRender does not gather the scene a second time.
void Renderer::Plan(Scene& scene, FrameCanvas& canvas) {
    planned_ = true;
    Camera* camera = Gather(scene);
    if (state_ != State::Ready) {
        canvas.Invalidate();
        return;
    }
    TileChanges& changes = canvas.Changes();
    if (!camera) {
        // With no camera there is no plan to hash, so a constant stands for the frame. plan_ keeps
        // its old contents, which DrawInto does not read because it tests the camera first.
        changes.AddGlobal(HashCombine(0xC1EA4u, 0u));
        changes.SealGlobal();
        return;
    }
    plan_ = PlanFrame(*camera);
    AddGlobals(plan_, changes);
    // A frame that changes everywhere (a moving camera) needs no footprints.
    changes.SealGlobal();
    // When the footprints are skipped litRects_ still holds an earlier frame's rectangles;
    // DrawInto reads them only for a frame that is not full.
    if (!changes.KnownWhole()) AddFootprints(plan_, canvas);
}

void Renderer::OnRender(Scene& scene) {
    if (FrameCanvas* canvas = scene.GetSystem<FrameCanvas>()) {
        // Covers a frame that OnBeforeRender did not plan. planned_ is then cleared so that a plan
        // is drawn once and not taken for the next frame's.
        if (!planned_) Plan(scene, *canvas);
        planned_ = false;
        DrawInto(*canvas);
        return;
    }
    Camera* camera = Gather(scene);
    if (state_ != State::Ready) return;
    if (!camera) {
        // No camera gives a pixel size here, so the current viewport's is used.
        GLint viewport[4] = {0, 0, Camera::kDefaultWidth, Camera::kDefaultHeight};
        glGetIntegerv(GL_VIEWPORT, viewport);
        Clear(viewport[2], viewport[3]);
        return;
    }
    const FramePlan plan = PlanFrame(*camera);
    // PrepareShadows may drop casters from the batches, so it precedes Upload. The shadow map is
    // drawn before Clear because it has a framebuffer of its own, and Clear binds framebuffer 0
    // again.
    PrepareShadows(plan, false);
    batches_->Upload();
    DrawShadows(plan);
    Clear(camera->PixelWidth(), camera->PixelHeight());
    DrawWorld(plan, nullptr, camera->PixelHeight());
    glUseProgram(0);
}

// Draws the planned frame into the canvas. The shadows are drawn once, before the loop, and serve
// all the regions; the world is drawn again for each region under its own scissor.
void Renderer::DrawInto(FrameCanvas& canvas) {
    if (state_ != State::Ready) return;
    const auto& frame = canvas.Resolve();
    if (!queue_.MainCamera()) {
        for (std::size_t i = 0; i < frame.regions.size(); ++i) {
            canvas.BindRegion(i);
            ClearBound();
        }
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    if (frame.regions.empty()) return;
    // Drops lit shapes that touch none of the regions, by the rectangles AddFootprints stored. It
    // works on the batches before they are uploaded, so the dropped shapes cost nothing in any
    // region.
    if (!frame.full) KeepLitInside(*batches_, litRects_, frame.regions);
    // A whole frame (a screenshot, a first frame) redraws the shadows whole
    // too, so that it shows what the kept map should hold.
    PrepareShadows(plan_, frame.full);
    batches_->Upload();
    DrawShadows(plan_);
    for (std::size_t i = 0; i < frame.regions.size(); ++i) {
        canvas.BindRegion(i);
        DrawWorld(plan_, &frame.regions[i], canvas.Height());
    }
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(0);
}

// Builds the frame's view, light and shadow fit, and also fills batches_ and stats_ on the way. It
// reads queue_, so Gather must have run for the same frame.
Renderer::FramePlan Renderer::PlanFrame(Camera& camera) {
    FramePlan plan;
    const Object& eye = camera.GetObject();
    plan.eyePosition = eye.Position();
    plan.viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    plan.width = camera.PixelWidth();
    plan.height = camera.PixelHeight();

    // The sun; without one, a light of the default colours from straight
    // above, unshadowed.
    const DirectionalLight* sun = queue_.Sun();
    plan.travel = sun ? glm::normalize(sun->GetObject().Rotation() * math::kForward) : Vec3(0.f, -1.f, 0.f);
    plan.sunColour = sun ? sun->colour : Vec3(1.f);
    plan.intensity = sun ? sun->intensity : 1.f;
    plan.ambient = sun ? sun->ambient : Vec3(0.55f, 0.6f, 0.7f);
    plan.shadowStrength = sun ? glm::clamp(sun->shadowStrength, 0.f, 1.f) : 0.f;
    plan.shadows = sun && sun->shadows && plan.shadowStrength > 0.f;

    ShapeBatches::ViewPass view;
    view.frustum = Frustum(plan.viewProj);
    view.eye = plan.eyePosition;
    // Pixels that one world unit covers at distance 1. With a height of 1280 and a 60 degree field
    // of view this is 640 / 0.577, about 1109, so a unit shape 10 units away shows about 111
    // pixels tall.
    view.pixelsPerUnit =
        static_cast<float>(camera.PixelHeight()) * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    ShapeBatches::ShadowPass shadowPass;
    const bool mapped = plan.shadows && MapShadows();
    if (mapped) {
        plan.fit =
            ShadowFit::Fit(plan.eyePosition, eye.Rotation(), camera.fieldOfView,
                           static_cast<float>(camera.PixelWidth()) / static_cast<float>(camera.PixelHeight()),
                           camera.nearClipPlane, std::min(settings.shadowDistance, camera.farClipPlane),
                           plan.travel, settings.shadowCasterReach, shadowMap_.Size());
        shadowPass = {Frustum(plan.fit.viewProj), plan.fit.viewProj, plan.fit.texelWorld, shadowMap_.Size()};
    }
    // Ground shadows need a sun above the horizon: lower, they would reach
    // the horizon.
    plan.groundShadows = plan.shadows && !MapShadows() && plan.travel.y < -kLowestGroundSun;
    const ShapeBatches::GroundPass groundPass{plan.travel, eye.Forward(),
                                              std::min(settings.shadowDistance, camera.farClipPlane)};
    // A null pass means no casters are wanted for that method. At most one of the two is given,
    // because mapped needs MapShadows() and groundShadows needs its opposite.
    plan.touched = batches_->Fill(queue_.Items(), view, mapped ? &shadowPass : nullptr,
                                  plan.groundShadows ? &groundPass : nullptr);
    // Comes after Fill, whose casters it compares with the kept ones, and before the statistics,
    // because a hold swaps the casters that are counted. The counts are taken before
    // PrepareShadows and KeepLitInside trim the batches.
    if (mapped) plan.shadowsHeld = HoldShadows(plan);
    stats_.shadowsHeld = plan.shadowsHeld;
    stats_.litInstances = batches_->Instances(InstanceBatch::kLit);
    stats_.shadowInstances = batches_->Instances(InstanceBatch::kShadow);
    stats_.litTriangles = batches_->Triangles(InstanceBatch::kLit);
    stats_.shadowTriangles = batches_->Triangles(InstanceBatch::kShadow);
    stats_.particles = queue_.ParticleCount();
    stats_.gathered = queue_.Items().size();
    plan.sky = SkyRowsFor(plan.viewProj, eye.Forward(), eye.Up(), camera.PixelHeight());
    return plan;
}

void Renderer::AddGlobals(const FramePlan& plan, TileChanges& changes) const {
    // Everything that is the same for every pixel: a change redraws all.
    auto add = [&](const auto& value) { changes.AddGlobal(HashBytes(&value, sizeof value)); };
    add(plan.viewProj);
    add(plan.fit.viewProj);
    add(plan.fit.texelWorld);
    for (const Vec3& v :
         {plan.eyePosition, plan.travel, plan.sunColour, plan.ambient, settings.skyTop, settings.skyHorizon})
        add(v);
    for (const float f : {plan.intensity, plan.shadowStrength, settings.fogStart, settings.fogEnd}) add(f);
    for (const int i : {plan.width, plan.height, plan.shadows ? 1 : 0, plan.groundShadows ? 1 : 0,
                        plan.sky.first, plan.sky.count, shadowMap_.Size()})
        add(i);
}

// Tells the canvas where the shapes and their shadows fall, and fills litRects_ for DrawInto to
// cull by.
void Renderer::AddFootprints(const FramePlan& plan, FrameCanvas& canvas) {
    WorldFootprintView view;
    view.viewProj = plan.viewProj;
    view.width = canvas.Width();
    view.height = canvas.Height();
    view.shadows = MapShadows() ? plan.shadows : plan.groundShadows;
    view.sunTravel = plan.travel;
    // The map's lookup: its bilinear footprint and its offset off the
    // surface. Ground shadows are drawn where they fall.
    view.shadowMargin = MapShadows() ? plan.fit.texelWorld * (2.f + kNormalOffsetTexels) : 0.f;
    AddWorldFootprints(canvas.Changes(), *batches_, view, &litRects_);
}

// Decides whether the casters moved too little to redraw the map. On a hold the kept casters
// replace this frame's in the batches, and plan.touched is replaced with them so that the two
// still belong together. On false the batches and the plan are left as Fill made them.
bool Renderer::HoldShadows(FramePlan& plan) {
    const std::vector<ShadowChanges::Print>* held = shadowChanges_.Held(plan.fit.viewProj, shadowMap_.Size());
    if (!held) return false;
    const ShadowHoldRule rule{settings.shadowHoldFrames, settings.shadowHoldTexels};
    if (!HoldsShadows(rule, batches_->Casters(), *held, frame_, batches_->KeptFrame())) return false;
    batches_->UseKeptShadows(*held);
    plan.touched = batches_->KeptTouched();
    return true;
}

// Works out shadowRedraw_ for DrawShadows. Without a mapped shadow this frame the record of the
// map is forgotten, so that a later frame is not compared with it.
void Renderer::PrepareShadows(const FramePlan& plan, bool whole) {
    if (!plan.shadows || !MapShadows()) {
        shadowChanges_.Forget();
        return;
    }
    if (whole) shadowChanges_.Forget();
    shadowRedraw_ = shadowChanges_.Compare(batches_->Casters(), plan.fit.viewProj, shadowMap_.Size());
    // The map is drawn from these casters now: a later frame may hold it.
    if (!plan.shadowsHeld) batches_->KeepShadows(frame_, plan.touched);
    // Trimmed only after KeepShadows has stored the casters, so that a later hold gets the full
    // set and not just those inside this rectangle. A held frame does not store again, so its age
    // keeps counting from the last frame that was not held.
    if (!shadowRedraw_.whole) batches_->KeepCastersInside(shadowRedraw_.rect);
}

// Sets the depth and blend state first, even when there is no map to draw. With a map it redraws
// the whole of it or just the changed rectangle, and notes in shadowChanges_ that the map now
// matches.
void Renderer::DrawShadows(const FramePlan& plan) {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    if (!plan.shadows || !MapShadows()) return;
    if (!shadowRedraw_.whole && shadowRedraw_.rect.Empty()) {
        // Nothing in the map changed: its framebuffer is not even bound.
        shadowMap_.NoteCasters(plan.touched);
        shadowChanges_.Drawn();
        return;
    }
    // Both faces cast: thin boxes have no back to rely on.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kPolygonOffsetFactor, kPolygonOffsetUnits);
    // Only depth is wanted. This method does not turn colour writes on again itself; ClearBound
    // does.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    shadowMap_.BeginWrite(plan.touched, shadowRedraw_.whole ? nullptr : &shadowRedraw_.rect);
    depthProgram_.Use();
    ShaderProgram::Set(depthViewProj_, plan.fit.viewProj);
    batches_->Draw(InstanceBatch::kShadow);
    shadowMap_.EndWrite();
    shadowChanges_.Drawn();
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Height is the height of the target framebuffer, needed to turn the region's rows, counted from
// the top, into GL rows, counted from the bottom. A null region means the whole frame.
void Renderer::DrawWorld(const FramePlan& plan, const PixelRect* region, int height) {
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    ClearBound();
    // See PrimitiveMesh.h: the left-handed view shows outward faces clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    meshProgram_.Use();
    ShaderProgram::Set(mesh_.viewProj, plan.viewProj);
    ShaderProgram::Set(mesh_.lightViewProj, plan.fit.viewProj);
    ShaderProgram::Set(mesh_.normalOffset, plan.fit.texelWorld * kNormalOffsetTexels);
    // travel points away from the sun and the shader wants the direction toward it.
    ShaderProgram::Set(mesh_.sunDirection, -plan.travel);
    ShaderProgram::Set(mesh_.sunColour, colour::SrgbToLinear(plan.sunColour) * plan.intensity);
    ShaderProgram::Set(mesh_.ambient, colour::SrgbToLinear(plan.ambient));
    ShaderProgram::Set(mesh_.shadowStrength, plan.shadows ? plan.shadowStrength : 0.f);
    ShaderProgram::SetInt(mesh_.shadowMap, kShadowUnit);
    ShaderProgram::Set(mesh_.cameraPosition, plan.eyePosition);
    ShaderProgram::Set(mesh_.fogColour, colour::SrgbToLinear(settings.skyHorizon));
    // smoothstep is undefined when its edges meet or cross, so the end is kept at least 0.01 past
    // the start: a start of 35 with an end of 20 becomes 35 to 35.01.
    const Vec2 fogRange(settings.fogStart, std::max(settings.fogEnd, settings.fogStart + 0.01f));
    ShaderProgram::Set(mesh_.fogRange, fogRange);
    if (MapShadows()) {
        shadowMap_.BindTexture(kShadowUnit);
        batches_->Draw(InstanceBatch::kLit);
    } else {
        // The ground goes first and its shadows next, while nothing else is drawn yet; the other
        // shapes follow and so do not receive them.
        batches_->DrawGround();
        if (plan.groundShadows) {
            groundShadows_.Draw(
                *batches_, {plan.viewProj, plan.eyePosition, plan.travel, plan.shadowStrength, fogRange});
            // The ground shadows use programs of their own, so the mesh program and culling are
            // set again for the shapes that follow. Its uniforms need no second upload, as a
            // program keeps their values.
            meshProgram_.Use();
            glEnable(GL_CULL_FACE);
        }
        batches_->DrawAllButGround();
    }

    // The sky last, only where nothing was drawn, and only on the rows above
    // the horizon (below it the sky is the clear colour) inside the region.
    SkyRows sky = plan.sky;
    if (region) {
        // In a frame 1000 rows high a region from y 200 to 500 covers GL rows 500 to 800. Sky rows
        // 600 to 1000 are then cut to first 600, count 200; a region wholly below the horizon ends
        // with count 0 and draws no sky.
        const int top = height - region->y0, bottom = height - region->y1;  // GL rows
        const int first = std::max(sky.first, bottom);
        const int last = std::min(sky.first + sky.count, top);
        sky.first = first;
        sky.count = std::max(last - first, 0);
    }
    if (sky.count > 0) {
        const int x0 = region ? region->x0 : 0;
        const int width = region ? region->x1 - region->x0 : plan.width;
        DrawSky(plan.viewProj, plan.eyePosition, sky, x0, width);
    }
    if (region) {
        // The sky's scissor replaced the region's.
        glEnable(GL_SCISSOR_TEST);
        glScissor(region->x0, height - region->y1, region->x1 - region->x0, region->y1 - region->y0);
    }
}

// Fills the given GL rows and columns, limited by the scissor. It puts the depth function and
// depth writes back, but leaves culling and the scissor off, so DrawWorld sets the region's
// scissor again afterwards.
void Renderer::DrawSky(const Mat4& viewProj, const Vec3& eyePosition, const SkyRows& rows, int x0,
                       int width) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, rows.first, width, rows.count);
    glDisable(GL_CULL_FACE);
    // The sky lies exactly at the far plane, the depth a cleared pixel holds, so LESS would reject
    // it everywhere.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    skyProgram_.Use();
    ShaderProgram::Set(sky_.inverseViewProj, glm::inverse(viewProj));
    ShaderProgram::Set(sky_.cameraPosition, eyePosition);
    ShaderProgram::Set(sky_.top, settings.skyTop);
    ShaderProgram::Set(sky_.horizon, settings.skyHorizon);
    glBindVertexArray(skyVao_);
    // One triangle larger than the screen, its corners made in the vertex shader, so no vertex
    // buffer is needed.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
