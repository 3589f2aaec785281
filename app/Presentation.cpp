/*
 * Puts a windowed session on screen by adding drawing systems to the session's scene and keeping
 * pointers to them. Create sets them up once; after that, window events go to the widget layer and
 * BeforeFrame passes the window's current drawable size on before a frame is drawn. Redraw runs
 * the drawing systems' render hooks by hand without stepping the scene, and Capture builds on it
 * to save a picture.
 */
#include "app/Presentation.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameCanvas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/ImGuiLayer.h"
#include "engine/ui/InterfaceFonts.h"
#include "engine/ui/UIRenderer.h"

namespace app {

// The widget layer outlives the scene's systems that draw with it: the
// session's scene is cleared before the presentation goes.
struct Presentation::Systems {
    std::unique_ptr<engine::ImGuiLayer> ui;
    // Not owned: the scene holds these three systems, so the pointers are good only until it is
    // cleared. uiRenderer stays null when the widget layer could not be made.
    engine::FrameCanvas* canvas = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::UIRenderer* uiRenderer = nullptr;
};

Presentation::Presentation(engine::Scene& scene, engine::Window& window) : scene_(scene), window_(window) {}

std::unique_ptr<Presentation> Presentation::Create(
    engine::Scene& scene, engine::Window& window, std::string* error,
    std::future<std::unique_ptr<engine::InterfaceFonts>> fonts) {
    std::unique_ptr<Presentation> p(new Presentation(scene, window));
    p->systems_ = std::make_unique<Systems>();
    // The kept frame first (it starts and finishes each frame's drawing),
    // then the 3D scene, the widgets over it: OnRender runs in the order
    // systems were added.
    p->systems_->canvas = &scene.AddSystem<engine::FrameCanvas>();
    auto& renderer = scene.AddSystem<engine::Renderer>();
    // Without a renderer there is no presentation, so the caller gets null; a missing widget layer
    // further down only costs the widgets.
    if (!renderer.Initialise(error)) return nullptr;
    p->systems_->renderer = &renderer;
    // get() waits for the font work to finish and may be called only on a valid future, hence the
    // check.
    p->systems_->ui = fonts.valid() ? engine::ImGuiLayer::Create(window, error, fonts.get())
                                    : engine::ImGuiLayer::Create(window, error);
    if (p->systems_->ui) {
        p->systems_->uiRenderer = &scene.AddSystem<engine::UIRenderer>(*p->systems_->ui);
    } else {
        engine::log::Warning("No widgets drawn: " + (error ? *error : std::string()));
    }
    return p;
}

Presentation::~Presentation() = default;

void Presentation::OnWindowEvent(const SDL_Event& e) {
    if (systems_->ui) systems_->ui->HandleEvent(e);
}

void Presentation::BeforeFrame() {
    engine::Camera::SetScreenSize(scene_, window_.DrawableWidth(), window_.DrawableHeight());
    systems_->canvas->SetSize(window_.DrawableWidth(), window_.DrawableHeight());
}

void Presentation::Invalidate() {
    systems_->canvas->Invalidate();
}

void Presentation::Redraw(bool whole) {
    BeforeFrame();
    if (whole) systems_->canvas->Invalidate();
    // Same order as in Create, since this loop replaces the scene's own; a null uiRenderer is
    // skipped. Each hook finishes for all drawers before the next hook starts.
    engine::EngineSystem* drawers[] = {systems_->canvas, systems_->renderer, systems_->uiRenderer};
    for (engine::EngineSystem* s : drawers)
        if (s) s->OnBeforeRender(scene_);
    for (engine::EngineSystem* s : drawers)
        if (s) s->OnRender(scene_);
    for (engine::EngineSystem* s : drawers)
        if (s) s->OnAfterRender(scene_);
}

const engine::FrameCanvas& Presentation::Canvas() const {
    return *systems_->canvas;
}

bool Presentation::Capture(const std::string& path, std::string* error) {
    Redraw(true);
    return engine::Screenshot::Save(path, window_.DrawableWidth(), window_.DrawableHeight(), error);
}

}  // namespace app
