#pragma once
// The scene: every live object, the frame loop, type search, templates,
// deferred destruction and scene loading.
//
// One frame (Step), in this fixed order:
//   1. input              systems' OnInput
//   2. physics            systems' OnPhysics (fixed step, contacts delivered)
//   3. first frames       OnFirstFrame of components enabled before the frame
//                         and not yet started, then OnUpdate, in enable order
//   4. routines           timed routines whose wait has elapsed
//      (systems' OnAfterUpdate: tweens)
//   5. late updates       OnLateUpdate, in enable order
//   6. end of frame       systems' OnBeforeRender, OnRender and OnAfterRender
//                         (each over every system), then end-of-frame routines
//   7. destruction        objects and components marked for destruction (and
//                         delayed destroys now due) are removed; then a
//                         requested scene load runs: every object that does
//                         not survive loads is removed and the scene is built
//                         again, its components created and enabled at once.
//
// Building: objects made inside one building call (a scene build, a template
// instantiation, AddChild/AddComponent outside a build) are all in place
// before the first OnCreated runs; then every component is created in
// hierarchy order, then every enabled one is enabled in the same order.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/WorldState.h"

namespace engine {

class KeyValueStore;

enum class RuntimePlatform { Desktop, Android, IPhone, Headless };

// Where a frame is (the numbers of the frame order above); Idle between frames.
enum class FramePhase {
    Idle = 0,
    Input = 1,
    Physics = 2,
    Updates = 3,
    Routines = 4,
    LateUpdates = 5,
    EndOfFrame = 6,
    Destruction = 7,
};

using SceneBuilder = std::function<void(Scene&)>;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- services ---
    Time& GetTime() { return time_; }
    const Time& GetTime() const { return time_; }
    Random& GetRandom() { return random_; }
    RoutineScheduler& Routines() { return routines_; }
    KeyValueStore& Store() const { return *store_; }
    void SetStore(KeyValueStore& store) { store_ = &store; }
    // The world's own class-level state (see WorldState.h), kept across loads.
    WorldState& World() { return world_; }
    RuntimePlatform Platform() const { return platform_; }
    void SetPlatform(RuntimePlatform p) { platform_ = p; }
    bool IsPhone() const {
        return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhone;
    }

    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        systems_.push_back(std::move(s));
        systemAnswers_.clear();  // a type not found so far may be this one
        return ref;
    }
    // The first system (in the order added) that is a T, or null. The answer
    // for each type asked is kept until the next AddSystem (systems are never
    // taken out), so asking every frame costs no search.
    template <class T>
    T* GetSystem() const {
        const std::type_info* type = &typeid(T);
        for (const SystemAnswer& a : systemAnswers_)
            if (a.type == type) return static_cast<T*>(a.system);
        T* found = nullptr;
        for (const auto& s : systems_)
            if ((found = dynamic_cast<T*>(s.get()))) break;
        systemAnswers_.push_back({type, found});
        return found;
    }

    // --- objects ---
    // A new root object (or child of parent), created and enabled at once
    // unless a build is in progress.
    Object& CreateObject(std::string name, Object* parent = nullptr);
    Object& Instantiate(const Template& tpl, Object* parent = nullptr,
                        std::optional<Vec3> position = std::nullopt);
    Object& Instantiate(const TemplateRef& tpl, Object* parent = nullptr,
                        std::optional<Vec3> position = std::nullopt) {
        return Instantiate(*tpl, parent, position);
    }
    // Marks for removal at the end of this frame (delay 0) or at the end of
    // the first frame at or after delay seconds.
    void Destroy(Object& object, float delay = 0.f);
    void Destroy(Component& component);
    // Keeps the object (moved to the root if needed) across scene loads.
    void SurviveSceneLoads(Object& object);

    std::size_t RootCount() const { return roots_.size(); }
    Object& Root(std::size_t i) const {
        MP_ASSERT(i < roots_.size(), "Scene::Root index past the last root");
        return *roots_[i];
    }
    // Depth-first over every root. fn returns false to stop.
    template <class Fn>
    void Walk(bool includeInactive, Fn&& fn) {
        for (std::size_t i = 0; i < roots_.size(); ++i)
            if (!roots_[i]->Walk(includeInactive, fn)) return;
    }
    Object* FindObject(std::string_view name, bool includeInactive = false);
    std::vector<Object*> FindObjectsWithTag(std::string_view tag);

    // Type search: active objects only, never one marked for destruction,
    // in hierarchy order.
    template <class T>
    T* FindObjectOfType() {
        T* found = nullptr;
        WalkLive([&](Object& o) {
            for (std::size_t i = 0; i < o.ComponentCount() && !found; ++i) {
                Component& c = o.ComponentAt(i);
                if (!c.IsMarkedForDestroy()) found = dynamic_cast<T*>(&c);
            }
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() {
        std::vector<T*> out;
        WalkLive([&](Object& o) {
            for (std::size_t i = 0; i < o.ComponentCount(); ++i) {
                Component& c = o.ComponentAt(i);
                if (c.IsMarkedForDestroy()) continue;
                if (auto* t = dynamic_cast<T*>(&c)) out.push_back(t);
            }
            return true;
        });
        return out;
    }

    // --- frame ---
    void Step(float dt);
    FramePhase Phase() const { return phase_; }

    // --- scene loading ---
    void SetBuildList(std::vector<SceneBuilder> builders);
    // Builds scene 0 now (the first load of a launch).
    void LoadInitialScene(int buildIndex = 0);
    // Requests a load at the end of this frame.
    void LoadScene(int buildIndex);
    void ReloadActiveScene() { LoadScene(activeSceneIndex_); }
    int ActiveSceneIndex() const { return activeSceneIndex_; }
    int SceneLoadCount() const { return sceneLoads_; }

    // --- application notifications ---
    void NotifyApplicationPause(bool paused);
    void NotifyApplicationQuit();

    // Starts a building call; objects made until the matching EndBuild are
    // initialised together.
    void BeginBuild();
    void EndBuild();

    // Removes every object at once (used on shutdown and by tests).
    void Clear();

    std::uint64_t NextPoseStamp() { return ++poseStamp_; }
    // Bumped whenever an object changes parent (its depth, and its subtree's,
    // may have changed); objects made or removed do not bump it.
    std::uint64_t ParentingStamp() const { return parentingStamp_; }

private:
    friend class Object;
    friend class Component;

    // Active objects not marked for destruction; a marked object's subtree is
    // skipped with it.
    template <class Fn>
    void WalkLive(Fn&& fn) {
        for (std::size_t i = 0; i < roots_.size(); ++i)
            if (!WalkLiveFrom(*roots_[i], fn)) return;
    }
    template <class Fn>
    static bool WalkLiveFrom(Object& o, Fn& fn) {
        if (!o.activeSelf_ || o.markedForDestroy_) return true;
        if (!fn(o)) return false;
        for (std::size_t i = 0; i < o.children_.size(); ++i)
            if (!WalkLiveFrom(*o.children_[i], fn)) return false;
        return true;
    }

    void InitialiseTree(Object& root);
    void InitialiseTrees(const std::vector<Weak<Object>>& roots);
    void RefreshTree(Object& root);
    void RefreshComponent(Component& c);
    void Register(Object& o);
    void DestroyNow(Object& o);
    void DestroyComponentNow(Component& c);
    void ProcessDestruction();
    void RemovePending();
    void ProcessSceneLoad();
    void CompactUpdateList();
    std::unique_ptr<Object> DetachFromParent(Object& o);

    WorldState world_;  // declared first: outlives every object
    Time time_;
    Random random_;
    RoutineScheduler routines_;
    KeyValueStore* store_ = nullptr;
    RuntimePlatform platform_ = RuntimePlatform::Headless;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    // GetSystem's answers since the last AddSystem: the type asked for and
    // the T* found (null: none), kept as void*.
    struct SystemAnswer {
        const std::type_info* type;
        void* system;
    };
    mutable std::vector<SystemAnswer> systemAnswers_;

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Component*> updateOrder_;
    bool updateHoles_ = false;  // a slot of updateOrder_ was emptied since the last compaction
    // The slots of updateOrder_ a phase has to look at: those still waiting
    // for their first frame, and those whose OnUpdate / OnLateUpdate is not
    // known to be the base's. Remade at a phase's start after the order or a
    // component's standing in it changed (runSlotsStale_); the phase then
    // checks each slot as it would walking the whole order.
    std::vector<std::size_t> firstFrameSlots_;
    std::vector<std::size_t> updateSlots_;
    std::vector<std::size_t> lateSlots_;
    bool runSlotsStale_ = true;
    bool lateSlotsStale_ = true;
    void MarkRunSlotsStale() { runSlotsStale_ = lateSlotsStale_ = true; }
    void RemakeRunSlots();
    void RemakeLateSlots();
    void RunFirstFrames(std::uint64_t frame);
    void RunUpdates();
    void RunLateUpdates();
    template <class Hook>
    void RunPhase(const std::vector<std::size_t>& slots, bool Component::*skip, bool& stale, Hook hook);
    std::vector<Weak<Object>> pendingObjectDestroy_;
    std::vector<Weak<Component>> pendingComponentDestroy_;
    struct Delayed {
        Weak<Object> object;
        double due;
    };
    std::vector<Delayed> delayedDestroy_;

    int buildDepth_ = 0;
    std::vector<Weak<Object>> buildRoots_;

    std::vector<SceneBuilder> buildList_;
    int activeSceneIndex_ = 0;
    std::optional<int> pendingLoad_;
    int sceneLoads_ = 0;
    FramePhase phase_ = FramePhase::Idle;
    std::uint64_t poseStamp_ = 0;
    std::uint64_t parentingStamp_ = 0;

    // Ticks on every write of any object's pose (Object's world cache).
    std::uint64_t transformClock_ = 0;
    // Ticks on every change of the tree or of a component list (Object::SubtreeStamp).
    std::uint64_t subtreeClock_ = 0;
};

}  // namespace engine
