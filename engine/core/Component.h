#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, in the order the scene calls it (see Scene.h for the frame):
//   OnCreated      once, when the whole tree of the building call exists (or at
//                  the object's first activation when it was built inactive);
//   OnEnabled      each time it becomes enabled (own flag on and object active
//                  in the hierarchy); subscriptions are taken here;
//   OnFirstFrame   once, just before its first OnUpdate;
//   OnUpdate       every frame while enabled, in enable order;
//   OnLateUpdate   after every OnUpdate and the routines of the frame;
//   OnDisabled     each time it stops being enabled; subscriptions dropped here;
//   OnDestroyed    once, when it is removed.
// Physics contact callbacks arrive after the physics step of a frame.
//
// OnUpdate and OnLateUpdate of the base do nothing and say so: after the
// first call the scene skips a component whose class does not override them
// (so an override must not call the base's).
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace engine {

class Object;
class Scene;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& GetObject() const { return *object_; }
    Scene& GetScene() const;
    LifeToken& Lifetime() { return life_; }

    bool EnabledSelf() const { return enabledSelf_; }
    // Own flag on, object active in the hierarchy, created and not removed.
    bool IsEnabled() const { return enabledNow_; }
    void SetEnabled(bool enabled);
    bool IsCreated() const { return created_; }
    bool IsMarkedForDestroy() const { return markedForDestroy_; }

    // Starts a routine owned by this component; its first step runs at once.
    // Ignored with a warning when the component is not enabled.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnUpdate() { noUpdate_ = true; }
    virtual void OnLateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    LifeToken life_;
    bool enabledSelf_ = true;
    bool enabledNow_ = false;
    bool created_ = false;
    bool firstFrameDone_ = false;
    bool markedForDestroy_ = false;
    bool removing_ = false;
    bool destroyedCalled_ = false;
    bool noUpdate_ = false;      // its class keeps the base's OnUpdate
    bool noLateUpdate_ = false;  // its class keeps the base's OnLateUpdate
    std::uint64_t createdFrame_ = 0;
    std::uint64_t enabledFrame_ = 0;
    std::size_t updateSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
