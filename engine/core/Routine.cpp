/*
 * Drives coroutines through the frame: each awaiter writes a wait record into the promise, and the
 * scheduler compares it with the scene clock in two phases, resuming the handles that are due.
 * Start takes the coroutine frame over from the Routine and runs it to its first suspension. A
 * finished or cancelled entry is first marked dead and erased later by Reap at the end of a phase,
 * so indices stay valid while routines start or cancel others.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void WaitSecondsAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    const Time& t = p.scheduler->GetScene().GetTime();
    p.wait = RoutineWait{};
    p.wait.kind = WaitKind::Seconds;
    p.wait.startFrame = t.frameCount;
    p.wait.resumeTime = t.time + static_cast<double>(seconds < 0.f ? 0.f : seconds);
}

void WaitFramesAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = RoutineWait{};
    p.wait.kind = WaitKind::Frames;
    p.wait.startFrame = p.scheduler->GetScene().GetTime().frameCount;
    p.wait.frames = static_cast<std::uint64_t>(frames < 1 ? 1 : frames);
}

void WaitEndOfFrameAwaiter::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    const std::uint64_t frame = p.scheduler->GetScene().GetTime().frameCount;
    p.wait = RoutineWait{};
    p.wait.kind = WaitKind::EndOfFrame;
    // A wait begun during frame 7's end phase targets frame 8; one begun earlier in frame 7
    // targets 7 and resumes in that same frame.
    p.wait.endOfFrameTarget = p.scheduler->InEndOfFramePhase() ? frame + 1 : frame;
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (!e->dead && e->handle) e->handle.destroy();
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return;
    handle.promise().scheduler = this;
    auto entry = std::make_unique<Entry>();
    entry->handle = handle;
    entry->owner = &owner;
    entry->ownerAlive = owner.Lifetime().Token();
    // The vector holds pointers, so this reference survives its growth when the first step starts
    // further routines.
    Entry& ref = *entry;
    entries_.push_back(std::move(entry));
    Resume(ref);
}

void RoutineScheduler::Resume(Entry& e) {
    // While this is set, CancelOwnedBy only flags the entry, because destroying a coroutine that
    // is executing is undefined behaviour. The check after resume then frees it.
    e.running = true;
    // The old wait is cleared so that it cannot count as elapsed again; kind None is not ready in
    // either phase.
    e.handle.promise().wait = RoutineWait{};
    e.handle.resume();
    e.running = false;
    if (e.cancelled || e.handle.done()) {
        e.handle.destroy();
        e.dead = true;
    }
}

void RoutineScheduler::CancelOwnedBy(const Component& owner) {
    for (auto& e : entries_) {
        if (e->dead || e->owner != &owner) continue;
        e->cancelled = true;
        if (!e->running) {
            e->handle.destroy();
            e->dead = true;
        }
    }
}

bool RoutineScheduler::Ready(const Entry& e, WaitKind phase) const {
    const RoutineWait& w = e.handle.promise().wait;
    const Time& t = scene_.GetTime();
    if (phase == WaitKind::EndOfFrame)
        return w.kind == WaitKind::EndOfFrame && t.frameCount >= w.endOfFrameTarget;
    switch (w.kind) {
        case WaitKind::Frames:
            return t.frameCount >= w.startFrame + w.frames;
        // A wait of 0 s still ends a frame later: the frame must have moved on.
        case WaitKind::Seconds:
            return t.frameCount > w.startFrame && TimeReached(t.time, w.resumeTime);
        default:
            return false;
    }
}

void RoutineScheduler::RunTimed() {
    // Only routines that exist when the phase begins take part; one started
    // during the phase has already run its first step.
    const std::size_t n = entries_.size();
    // Indexing is needed because a resumed routine may call Start, which can reallocate the vector
    // and invalidate iterators.
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.running) continue;
        if (e.ownerAlive.expired()) {
            e.handle.destroy();
            e.dead = true;
            continue;
        }
        // Passing Frames selects the timed phase as a whole: Ready then judges both frame and
        // second waits.
        if (Ready(e, WaitKind::Frames)) Resume(e);
    }
    Reap();
}

void RoutineScheduler::RunEndOfFrame() {
    inEndOfFrame_ = true;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.running) continue;
        if (e.ownerAlive.expired()) {
            e.handle.destroy();
            e.dead = true;
            continue;
        }
        if (Ready(e, WaitKind::EndOfFrame)) Resume(e);
    }
    inEndOfFrame_ = false;
    Reap();
}

void RoutineScheduler::Reap() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->dead; }),
                   entries_.end());
}

std::size_t RoutineScheduler::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

}  // namespace engine
