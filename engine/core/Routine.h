#pragma once
// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Blink() {
//       for (;;) { Toggle(); co_await WaitSeconds(0.5f); }
//   }
//   ... StartRoutine(Blink());
//
// Contract (see also Scene.h for where each phase sits in the frame):
//  - the first step runs at once, inside StartRoutine;
//  - WaitSeconds(0) and WaitFrames(1) resume in the next frame's routine phase;
//    WaitSeconds(t) resumes in the first routine phase at or after t seconds of
//    game time; WaitFrames(n) in the routine phase n frames later;
//  - WaitEndOfFrame() resumes at the end of this frame (or of the next one when
//    the wait begins at the end of a frame);
//  - a routine ends when its owner is disabled or destroyed; its frame is
//    freed then, so a routine never resumes on a dead component.
// Routines must be member coroutines (or take what they use by value): a
// lambda coroutine's captures die with the lambda.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

namespace engine {

class Component;
class RoutineScheduler;

enum class WaitKind { None, Frames, Seconds, EndOfFrame };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    std::uint64_t startFrame = 0;
    std::uint64_t frames = 0;
    double resumeTime = 0.0;
    std::uint64_t endOfFrameTarget = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

private:
    Handle handle_;
};

struct WaitSecondsAwaiter {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitFramesAwaiter {
    int frames;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
struct WaitEndOfFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

inline WaitSecondsAwaiter WaitSeconds(float seconds) {
    return {seconds};
}
// n below 1 counts as 1.
inline WaitFramesAwaiter WaitFrames(int n = 1) {
    return {n};
}
inline WaitEndOfFrameAwaiter WaitEndOfFrame() {
    return {};
}

class Scene;

// Owned by the scene. Phases are run by Scene::Step.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Scene& scene) : scene_(scene) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    void Start(Component& owner, Routine routine);
    void CancelOwnedBy(const Component& owner);
    void RunTimed();       // frame phase: waits for frames and seconds
    void RunEndOfFrame();  // frame phase: waits for the end of the frame
    std::size_t ActiveCount() const;

    Scene& GetScene() const { return scene_; }
    bool InEndOfFramePhase() const { return inEndOfFrame_; }

private:
    struct Entry {
        Routine::Handle handle;
        Component* owner;
        std::weak_ptr<char> ownerAlive;
        bool running = false;
        bool cancelled = false;
        bool dead = false;
    };
    void Resume(Entry& e);
    void Reap();
    bool Ready(const Entry& e, WaitKind phase) const;

    Scene& scene_;
    std::vector<std::unique_ptr<Entry>> entries_;
    bool inEndOfFrame_ = false;
};

}  // namespace engine
