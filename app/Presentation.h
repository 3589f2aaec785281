#pragma once
// What a windowed run adds to a session: the kept frame (FrameCanvas), the
// 3D renderer and the widget layer as engine systems of its scene, the window's events routed to the
// widget layer, and frame captures. A headless run has none of it.
#include <future>
#include <memory>
#include <string>

union SDL_Event;

namespace engine {
class FrameCanvas;
class InterfaceFonts;
class Scene;
class Window;
}  // namespace engine

namespace app {

class Presentation {
public:
    // Adds the presentation systems to scene; call before the scene is
    // built. Null with *error when the renderer cannot start. fonts: the
    // interface fonts started earlier (ImGuiLayer::StartFonts), or none to
    // build them here.
    static std::unique_ptr<Presentation> Create(
        engine::Scene& scene, engine::Window& window, std::string* error,
        std::future<std::unique_ptr<engine::InterfaceFonts>> fonts = {});
    ~Presentation();

    // Every raw window event, before the game's input sees it.
    void OnWindowEvent(const SDL_Event& e);
    // Before each frame: the cameras and the kept frame take the drawable's size.
    void BeforeFrame();
    // The next frame is drawn whole (after the window was away).
    void Invalidate();
    // Draws the current state again into framebuffer 0 (no game step):
    // whole, or only where it changed since the last drawing.
    void Redraw(bool whole);
    // Renders the current state again, whole, and writes it as PNG.
    bool Capture(const std::string& path, std::string* error);
    // The kept frame: what the last frames redrew.
    const engine::FrameCanvas& Canvas() const;

private:
    Presentation(engine::Scene& scene, engine::Window& window);
    engine::Scene& scene_;
    engine::Window& window_;
    struct Systems;
    std::unique_ptr<Systems> systems_;
};

}  // namespace app
