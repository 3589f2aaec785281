#include "app/Presentation.h"

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/platform/Window.h"

namespace app {

struct Presentation::Systems {};

Presentation::Presentation(engine::Scene& scene, engine::Window& window) : scene_(scene), window_(window) {}

std::unique_ptr<Presentation> Presentation::Create(engine::Scene& scene, engine::Window& window, std::string* error) {
    std::unique_ptr<Presentation> p(new Presentation(scene, window));
    p->systems_ = std::make_unique<Systems>();
    return p;
}

Presentation::~Presentation() = default;

void Presentation::OnWindowEvent(const SDL_Event&) {}

void Presentation::BeforeFrame() {
    for (engine::Camera* c : scene_.FindObjectsOfType<engine::Camera>())
        c->SetPixelSize(window_.DrawableWidth(), window_.DrawableHeight());
}

bool Presentation::Capture(const std::string& path, std::string* error) {
    if (error) *error = "no renderer in this build";
    return false;
}

}  // namespace app
