#pragma once
// A platform service that takes part in the frame (input, physics, tweens,
// rendering, audio). The scene calls the hooks in the frame order documented
// in Scene.h; a system that needs none of them still lives here so that
// components can find it through Scene::GetSystem<T>().
namespace engine {

class Scene;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnInput(Scene&) {}
    // Physics step and buffered contact delivery.
    virtual void OnPhysics(Scene&, float dt) {}
    // After the per-frame updates and routines, before the late updates.
    virtual void OnAfterUpdate(Scene&, float dt) {}
    // End of frame, before the end-of-frame routines: rendering. Every
    // system's OnBeforeRender runs first, then every OnRender, then every
    // OnAfterRender (a drawer can say what it will draw before anyone draws,
    // and a presenter can finish the frame after everyone has).
    virtual void OnBeforeRender(Scene&) {}
    virtual void OnRender(Scene&) {}
    virtual void OnAfterRender(Scene&) {}
};

}  // namespace engine
