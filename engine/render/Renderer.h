#pragma once
// Draws the scene from Camera::Main at the end of every frame (OnRender):
// every enabled MeshLook and live ParticleBurst particle as an instanced
// unit shape, lit by the first enabled DirectionalLight (soft Lambert from
// its ambient fill to its colour), shadowed over the near part of the view,
// fogged toward the horizon, over a sky gradient. Output is sRGB: colours
// are lit in linear space and encoded on the way out.
//
// Shadows (RenderSettings::shadowMethod, read at initialisation): on the
// ground cover, drawn in the lit pass (GroundShadows.h), or through a shadow
// map fitted to the view, on every surface.
//
// Shapes outside the view are skipped, round ones get fewer segments the
// smaller they show (ShapeBatches.h). Flat boxes lying on the ground (road,
// grass, the board, its cells) and particles receive shadows but cast none
// (RenderQueue.cpp).
//
// Contract:
//  - Add it to the scene after the GL context exists and is current; it
//    builds its GL objects on Initialise (or on the first frame) and frees
//    them in its destructor, so the context must outlive it.
//  - It draws into framebuffer 0 with a viewport of the camera's pixel size
//    (Camera::SetPixelSize, the drawable size); the window swaps afterwards.
//    Anything drawn later in the frame (the UI) goes on top. With a
//    FrameCanvas in the scene it tells the canvas where its shapes and their
//    shadows fall and draws only the regions that changed, into the canvas.
//  - With no camera it only clears to the horizon colour.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/EngineSystem.h"
#include "engine/render/GroundShadows.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShadowChanges.h"
#include "engine/render/ShadowFit.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/ShapeBatches.h"
#include "engine/render/SkyRows.h"
#include "engine/render/TileChanges.h"
#include "engine/render/WorldFootprints.h"

namespace engine {

class FrameCanvas;

class Renderer : public EngineSystem {
public:
    Renderer() = default;
    ~Renderer() override;

    // Compiles the shaders, builds the shape meshes and the shadow map.
    // False with *error on failure; a renderer that failed draws nothing but
    // the clear. Called by the first OnRender when not called before.
    bool Initialise(std::string* error);
    bool Ready() const { return state_ == State::Ready; }
    const std::string& Error() const { return error_; }

    // With a FrameCanvas in the scene the frame is planned (shapes gathered
    // and batched, their footprints told to the canvas) before anything is
    // drawn, and drawn in OnRender into the canvas's regions.
    void OnBeforeRender(Scene& scene) override;
    void OnRender(Scene& scene) override;

    RenderSettings settings;

    // What the last frame drew.
    struct FrameStats {
        std::size_t litInstances = 0;
        std::size_t shadowInstances = 0;
        std::size_t particles = 0;
        std::size_t litTriangles = 0;
        std::size_t shadowTriangles = 0;
        std::size_t gathered = 0;  // looks and particles live in the scene, before culling
        bool shadowsHeld = false;  // the shadow map shown as last drawn (ShadowHold.h)
    };
    const FrameStats& LastFrame() const { return stats_; }

private:
    enum class State { Fresh, Ready, Failed };
    struct MeshUniforms {
        int viewProj, lightViewProj, normalOffset, sunDirection, sunColour, ambient, shadowStrength,
            shadowMap, cameraPosition, fogColour, fogRange;
    };
    struct SkyUniforms {
        int inverseViewProj, cameraPosition, top, horizon;
    };

    // One frame's view, light and batches, before anything is drawn.
    struct FramePlan {
        Vec3 eyePosition{0.f};
        Mat4 viewProj{1.f};
        int width = 0, height = 0;
        Vec3 travel{0.f, -1.f, 0.f};
        Vec3 sunColour{1.f}, ambient{0.f};
        float intensity = 1.f, shadowStrength = 0.f;
        bool shadows = false;
        bool groundShadows = false;  // shadows drawn on the ground (not the map) this frame
        ShadowFit fit;
        ShadowMap::TexelRect touched;
        bool shadowsHeld = false;  // cast by the casters the map was last drawn with
        SkyRows sky;
    };

    void Clear(int width, int height) const;
    void ClearBound() const;
    FramePlan PlanFrame(Camera& camera);
    // Initialises on the first frame, then gathers the scene: its main
    // camera, or null (also when the renderer is not ready).
    Camera* Gather(Scene& scene);
    void Plan(Scene& scene, FrameCanvas& canvas);
    void DrawInto(FrameCanvas& canvas);
    void AddGlobals(const FramePlan& plan, TileChanges& changes) const;
    void AddFootprints(const FramePlan& plan, FrameCanvas& canvas);
    // Works out which shadow texels this frame redraws and drops the casters
    // outside them; before the batches are uploaded. `whole` redraws all.
    void PrepareShadows(const FramePlan& plan, bool whole);
    // After the batches are filled: whether this frame shows the map as it
    // was last drawn (ShadowHold.h); if so, casts the casters it was drawn with.
    bool HoldShadows(FramePlan& plan);
    void DrawShadows(const FramePlan& plan);
    // Clears and draws the world into the bound framebuffer; inside region
    // (with the scissor already set to it) when given.
    void DrawWorld(const FramePlan& plan, const PixelRect* region, int height);
    void DrawSky(const Mat4& viewProj, const Vec3& eyePosition, const SkyRows& rows, int x0, int width);
    bool MapShadows() const { return method_ == ShadowMethod::Map; }

    State state_ = State::Fresh;
    std::string error_;
    ShaderProgram meshProgram_, depthProgram_, skyProgram_;
    MeshUniforms mesh_{};
    SkyUniforms sky_{};
    int depthViewProj_ = -1;
    std::unique_ptr<ShapeBatches> batches_;
    ShadowMethod method_ = ShadowMethod::Ground;
    GroundShadows groundShadows_;
    ShadowMap shadowMap_;
    ShadowChanges shadowChanges_;
    ShadowChanges::Redraw shadowRedraw_;  // this frame's
    unsigned skyVao_ = 0;
    RenderQueue queue_;
    LitRects litRects_;
    FramePlan plan_;           // this frame's, with a FrameCanvas
    std::uint64_t frame_ = 0;  // the scene's frame being drawn
    bool planned_ = false;     // OnBeforeRender planned this frame
    FrameStats stats_;
};

}  // namespace engine
