#pragma once
// Time-based animation of object scales and of plain float values (audio
// volume), played by one engine system per scene:
//
//   auto& tweens = scene.AddSystem<TweenEngine>();
//   tweens.Init(/*recycleTweens*/ true, /*safeMode*/ true, TweenLogLevel::ErrorsOnly);
//   tweens.SetCapacity(200, 50);
//   tweens.PunchScale(button, {0.2f, 0.2f, 0.f}, 0.3f).OnComplete([] { ... });
//
// Timing: tweens advance in the scene's OnAfterUpdate hook (after the
// per-frame updates and routines, before the late updates) by the frame's dt
// in seconds. A tween made before that hook in a frame advances in the same
// frame; one made inside the hook (from a tween callback) starts in the next
// frame. Start values (the target's local scale, the fade's current value)
// are read when the tween first advances, or when its sequence reaches it.
// The end value is written exactly, then the completion callback runs.
// Tweens advance in creation order within a frame, sequences after them.
//
// Safe mode: a tween whose target object (or fade owner component) has been
// removed is dropped without touching it and without its completion
// callback, silently; without safe mode the drop is logged as an error.
// Safe mode also catches an exception thrown by a tween's callbacks: the
// error is logged and the tween is dropped.
//
// Storage: SetCapacity allocates tween and sequence slots up front, so that
// creating up to that many live tweens allocates nothing for the slots
// (callbacks whose captures exceed std::function's inline buffer still do).
// With recycling, a finished tween's slot serves the next tween; without it
// the slot is freed and the next tween allocates a new one.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/SlotPool.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenLogLevel.h"

namespace engine {

class Component;
class Object;

class TweenEngine : public EngineSystem {
public:
    TweenEngine() = default;
    ~TweenEngine() override;

    void Init(bool recycleTweens, bool safeMode, TweenLogLevel logLevel);
    // Counts of live tweens and sequences to hold without allocating. Only
    // grows the storage; negative counts are an error and are ignored.
    void SetCapacity(int tweens, int sequences);

    // Scale overshoots by `punch` (local scale units) at the first swing and
    // springs back to the start scale over `duration` seconds, swinging
    // `vibrato` times; elasticity (0..1) scales the swings past the start.
    Tween PunchScale(Object& target, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1.f);
    // Scale jitters around the start scale by up to `strength` per axis,
    // `vibrato` swings per second, each new direction turned from the
    // reversed previous one by up to `randomness` degrees; with fadeOut the
    // amplitude dies down over the whole tween, without it every swing goes
    // the full strength; either way the last swing ends on the start scale.
    // Draws from the target's scene Random, so a seeded scene replays the
    // same shake.
    Tween ShakeScale(Object& target, float duration, Vec3 strength, int vibrato = 10, float randomness = 90.f,
                     bool fadeOut = true);
    // Moves a float from get() (read at start) to `to` linearly, writing it
    // through set() every frame. owner (optional) is the component the value
    // belongs to; once it is removed the fade is dropped.
    Tween Fade(Weak<Component> owner, std::function<float()> get, std::function<void(float)> set, float to,
               float duration);
    Sequence CreateSequence();

    // Kills every tween whose target is `target`; returns how many.
    int KillTweensOf(const Object& target, bool complete = false);

    std::size_t ActiveTweens() const { return tweens_.InUse(); }
    std::size_t ActiveSequences() const { return sequences_.InUse(); }
    // Tween slot objects allocated so far, the reserved ones included.
    std::size_t TweenAllocations() const { return tweens_.Allocations(); }
    // Tweens and sequences made while every reserved slot was taken.
    std::size_t StorageGrowths() const { return tweens_.Growths() + sequences_.Growths(); }

    LifeToken& Lifetime() { return life_; }

    void OnAfterUpdate(Scene& scene, float dt) override;

private:
    friend class Tween;
    friend class Sequence;

    enum class Kind : std::uint8_t { PunchScale, ShakeScale, Fade };
    struct TweenSlot {
        std::uint64_t serial = 0;  // 0: free
        Kind kind = Kind::PunchScale;
        bool started = false;
        bool inSequence = false;
        bool running = false;      // inside one of its own callbacks
        bool pendingKill = false;  // killed while running
        bool hasOwner = false;
        Weak<Object> target;
        Weak<Component> owner;
        float duration = 0.f;
        float elapsed = 0.f;
        Vec3 startScale{1.f};
        Vec3 amount{0.f};  // punch or strength
        int vibrato = 10;
        float shape = 1.f;  // elasticity or randomness
        // Shake path: segment index, its end points and the last direction.
        int segments = 0;
        int segment = 0;
        bool fadeOut = true;
        Vec3 from{0.f};
        Vec3 to{0.f};
        Vec3 direction{0.f};
        float startValue = 0.f;
        float endValue = 0.f;
        std::function<float()> get;
        std::function<void(float)> set;
        std::function<void()> onComplete;
    };
    struct SequenceSlot {
        std::uint64_t serial = 0;
        bool started = false;
        float elapsed = 0.f;
        float duration = 0.f;
        float lastStart = 0.f;
        std::function<void()> onComplete;
    };
    struct Link {
        std::uint32_t sequence;
        std::uint64_t sequenceSerial;  // 0: dead link
        std::uint32_t tween;
        std::uint64_t tweenSerial;
        float start;
    };

    // Handle entry points.
    TweenSlot* LiveTween(std::uint32_t slot, std::uint64_t serial) const;
    SequenceSlot* LiveSequence(std::uint32_t slot, std::uint64_t serial) const;
    void KillTween(std::uint32_t slot, std::uint64_t serial, bool complete);
    void KillSequence(std::uint32_t slot, std::uint64_t serial, bool complete);
    void Place(std::uint32_t slot, std::uint64_t serial, const Tween& tween, bool join);
    void PlaceInterval(std::uint32_t slot, std::uint64_t serial, float seconds);

    Tween Make(Kind kind, float duration, TweenSlot*& slot);
    bool TargetAlive(const TweenSlot& s) const;
    // Each returns false when the tween is gone afterwards.
    bool Begin(std::uint32_t index);
    bool Apply(std::uint32_t index, float u);
    void AdvanceTo(std::uint32_t index, float elapsed);
    void Finish(std::uint32_t index);
    void DropDead(std::uint32_t index);
    void AdvanceSequence(std::uint32_t index, float dt);
    void FinishSequence(std::uint32_t index);
    void CompactLinks();
    void NoteGrowth(std::size_t before, std::size_t after);
    void Error(std::string_view message) const;
    // Runs a tween callback; in safe mode an exception is logged and false returned.
    template <class Fn>
    bool Call(Fn&& fn);

    LifeToken life_;
    bool recycle_ = true;
    bool safeMode_ = true;
    TweenLogLevel logLevel_ = TweenLogLevel::ErrorsOnly;
    SlotPool<TweenSlot> tweens_;
    SlotPool<SequenceSlot> sequences_;
    std::vector<Link> links_;
    std::uint64_t nextSerial_ = 0;
};

// Defined here: Sequence.cpp runs callbacks through it too.
template <class Fn>
inline bool TweenEngine::Call(Fn&& fn) {
    if (!safeMode_) {
        fn();
        return true;
    }
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        Error(std::string("a tween callback threw: ") + e.what());
    } catch (...) {
        Error("a tween callback threw");
    }
    return false;
}

}  // namespace engine
