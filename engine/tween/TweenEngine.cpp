/*
 * Animates object scales and plain floats from pooled slots, one pass per frame. A creation call
 * takes a slot and stamps it with a fresh serial; the handle it returns carries slot index and
 * serial, so a handle to a slot since reused no longer matches. Each frame OnAfterUpdate sends
 * every free-standing tween through AdvanceTo, which checks the target, runs Begin once to read
 * start values, writes the value through Apply and ends with Finish. Begin and Apply release the
 * slot themselves when they return false, so callers must stop there. KillTween takes the same
 * route when asked to complete.
 */
#include "engine/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenCurves.h"

namespace engine {

TweenEngine::~TweenEngine() = default;

void TweenEngine::Init(bool recycleTweens, bool safeMode, TweenLogLevel logLevel) {
    recycle_ = recycleTweens;
    safeMode_ = safeMode;
    logLevel_ = logLevel;
}

void TweenEngine::SetCapacity(int tweens, int sequences) {
    // Tested before the casts below, where a negative int would turn into an enormous size_t.
    if (tweens < 0 || sequences < 0) {
        Error("capacity cannot be negative (" + std::to_string(tweens) + ", " + std::to_string(sequences) +
              ")");
        return;
    }
    tweens_.Reserve(static_cast<std::size_t>(tweens));
    sequences_.Reserve(static_cast<std::size_t>(sequences));
    links_.reserve(static_cast<std::size_t>(tweens));
}

void TweenEngine::Error(std::string_view message) const {
    if (logLevel_ == TweenLogLevel::None) return;
    log::Error("Tweens: " + std::string(message));
}

void TweenEngine::NoteGrowth(std::size_t before, std::size_t after) {
    if (after > before && logLevel_ == TweenLogLevel::Verbose)
        log::Info("Tweens: storage grew beyond the reserved capacity; raise SetCapacity");
}

// ---------------------------------------------------------------- creation

Tween TweenEngine::Make(Kind kind, float duration, TweenSlot*& slot) {
    // Written as a negated >= so that NaN is caught as well; duration < 0 would let it through.
    // isfinite then rejects infinity, which would never end.
    if (!(duration >= 0.f) || !std::isfinite(duration)) {
        Error("a tween's duration must be a finite number of seconds >= 0; playing it as 0");
        duration = 0.f;
    }
    const std::size_t growths = StorageGrowths();
    const std::uint32_t index = tweens_.Take();
    NoteGrowth(growths, StorageGrowths());
    slot = tweens_.At(index);
    // Incremented before use, so the first serial is 1 and 0 stays the mark of a free slot.
    // Sequences draw from the same counter, which lets OnAfterUpdate tell old entries from new
    // ones of both sorts with one number.
    slot->serial = ++nextSerial_;
    slot->kind = kind;
    slot->duration = duration;
    return Tween(*this, index, slot->serial);
}

Tween TweenEngine::PunchScale(Object& target, Vec3 punch, float duration, int vibrato, float elasticity) {
    TweenSlot* s = nullptr;
    Tween t = Make(Kind::PunchScale, duration, s);
    s->target.Reset(&target);
    s->amount = punch;
    s->vibrato = std::max(vibrato, 1);
    s->shape = std::clamp(elasticity, 0.f, 1.f);
    return t;
}

Tween TweenEngine::ShakeScale(Object& target, float duration, Vec3 strength, int vibrato, float randomness,
                              bool fadeOut) {
    TweenSlot* s = nullptr;
    Tween t = Make(Kind::ShakeScale, duration, s);
    s->target.Reset(&target);
    s->amount = strength;
    s->vibrato = std::max(vibrato, 1);
    s->shape = std::clamp(randomness, 0.f, 180.f);
    s->fadeOut = fadeOut;
    return t;
}

Tween TweenEngine::Fade(Weak<Component> owner, std::function<float()> get, std::function<void(float)> set,
                        float to, float duration) {
    // Checked before Make, so a refused fade takes no slot and the caller gets an empty handle.
    if (!get || !set) {
        Error("a fade needs both a getter and a setter");
        return Tween();
    }
    TweenSlot* s = nullptr;
    Tween t = Make(Kind::Fade, duration, s);
    // Recorded separately because a removed owner and an owner never given both read as null
    // later; TargetAlive needs to tell them apart.
    s->hasOwner = owner.WasSet();
    s->owner = owner;
    s->get = std::move(get);
    s->set = std::move(set);
    s->endValue = to;
    return t;
}

Sequence TweenEngine::CreateSequence() {
    const std::size_t growths = StorageGrowths();
    const std::uint32_t index = sequences_.Take();
    NoteGrowth(growths, StorageGrowths());
    SequenceSlot* q = sequences_.At(index);
    q->serial = ++nextSerial_;
    return Sequence(*this, index, q->serial);
}

// ------------------------------------------------------------------ lookups

TweenEngine::TweenSlot* TweenEngine::LiveTween(std::uint32_t slot, std::uint64_t serial) const {
    TweenSlot* s = tweens_.At(slot);
    // Serial 0 is refused explicitly, or an empty handle would match a free slot. A tween killed
    // inside its own callback already counts as gone, although its slot is still held until that
    // callback returns.
    return s && serial != 0 && s->serial == serial && !s->pendingKill ? s : nullptr;
}

TweenEngine::SequenceSlot* TweenEngine::LiveSequence(std::uint32_t slot, std::uint64_t serial) const {
    SequenceSlot* q = sequences_.At(slot);
    return q && serial != 0 && q->serial == serial ? q : nullptr;
}

bool TweenEngine::TargetAlive(const TweenSlot& s) const {
    // A fade made without an owner has nothing to outlive, so it counts as alive until it ends or
    // is killed.
    if (s.kind == Kind::Fade) return !s.hasOwner || s.owner.Get() != nullptr;
    return s.target.Get() != nullptr;
}

// ------------------------------------------------------------------ playing

bool TweenEngine::Begin(std::uint32_t index) {
    TweenSlot* s = tweens_.At(index);
    s->started = true;
    // The target is dereferenced here without a test: callers check TargetAlive first.
    if (s->kind != Kind::Fade) {
        s->startScale = s->target->LocalScale();
        if (s->kind == Kind::ShakeScale) {
            const int waypoints = tween_curve::ShakeWaypointCount(s->duration, s->vibrato);
            // The path runs from the start scale through the waypoints and back, so there is one
            // segment more than waypoints. from and to are offsets from startScale, not scales.
            s->segments = waypoints + 1;
            s->segment = 0;
            s->from = Vec3{0.f};
            s->direction =
                tween_curve::NextShakeDirection(Vec3{0.f}, s->shape, s->target->GetScene().GetRandom());
            s->to = s->amount * s->direction;
        }
        return true;
    }
    // While running is set, KillTween only marks the tween. Releasing the slot at once could
    // destroy the getter while it is still executing, so the release waits until the call is over.
    s->running = true;
    const bool ok = Call([&] { s->startValue = s->get(); });
    s->running = false;
    if (!ok || s->pendingKill) {
        tweens_.Release(index, recycle_);
        return false;
    }
    return true;
}

bool TweenEngine::Apply(std::uint32_t index, float u) {
    TweenSlot* s = tweens_.At(index);
    u = std::clamp(u, 0.f, 1.f);
    switch (s->kind) {
        case Kind::PunchScale:
            // At the end the stored start scale is written as it was read, so repeated punches
            // leave no rounding drift behind.
            s->target->SetLocalScale(
                u >= 1.f ? s->startScale
                         : s->startScale + tween_curve::PunchOffset(u, s->amount, s->vibrato, s->shape));
            return true;
        case Kind::ShakeScale: {
            if (u >= 1.f) {
                s->target->SetLocalScale(s->startScale);
                return true;
            }
            const int waypoints = s->segments - 1;
            // With 3 waypoints there are 4 segments: u = 0.6 gives 2.4, so segment 2 is wanted,
            // and local below becomes 0.4 of the way through it.
            const int want = std::min(static_cast<int>(u * static_cast<float>(s->segments)), s->segments - 1);
            // Every waypoint passed is drawn, however long the frame, so the
            // path depends on the seed only.
            while (s->segment < want) {
                ++s->segment;
                s->from = s->to;
                if (s->segment == s->segments - 1) {
                    s->to = Vec3{0.f};
                } else {
                    s->direction = tween_curve::NextShakeDirection(s->direction, s->shape,
                                                                   s->target->GetScene().GetRandom());
                    // Fading with 3 waypoints, the swing targets go 1, 2/3, 1/3 of the strength
                    // and then zero. The division is only reached when a waypoint remains, so
                    // waypoints is not zero here.
                    const float amplitude =
                        s->fadeOut ? 1.f - static_cast<float>(s->segment) / static_cast<float>(waypoints)
                                   : 1.f;
                    s->to = s->amount * s->direction * amplitude;
                }
            }
            const float local = u * static_cast<float>(s->segments) - static_cast<float>(s->segment);
            s->target->SetLocalScale(s->startScale + math::Lerp(s->from, s->to, std::clamp(local, 0.f, 1.f)));
            return true;
        }
        case Kind::Fade: {
            const float value = u >= 1.f ? s->endValue : s->startValue + (s->endValue - s->startValue) * u;
            // Same guard as around the getter: a kill from inside the setter is held back until
            // the setter has returned.
            s->running = true;
            const bool ok = Call([&] { s->set(value); });
            s->running = false;
            if (!ok || s->pendingKill) {
                tweens_.Release(index, recycle_);
                return false;
            }
            return true;
        }
    }
    return true;
}

void TweenEngine::AdvanceTo(std::uint32_t index, float elapsed) {
    TweenSlot* s = tweens_.At(index);
    // Comes before Begin and Apply, which both use the target unchecked.
    if (!TargetAlive(*s)) {
        DropDead(index);
        return;
    }
    if (!s->started && !Begin(index)) return;
    // Elapsed time adds up float frame steps; within two float roundings of
    // the end counts as the end, so a tween ends on the frame its duration names.
    const float slack = 2.f * std::numeric_limits<float>::epsilon() * std::max(1.f, s->duration);
    // For a 0.3 s tween the slack is about 2.4e-7 s. Snapping to the duration makes u exactly 1,
    // the value Apply and the test below take as the end.
    s->elapsed = elapsed >= s->duration - slack ? s->duration : elapsed;
    // A zero duration goes straight to the end on its first advance, with no division by zero.
    const float u = s->duration > 0.f ? s->elapsed / s->duration : 1.f;
    if (!Apply(index, u)) return;
    if (u >= 1.f) Finish(index);
}

void TweenEngine::Finish(std::uint32_t index) {
    // The callback is moved out before the slot is released, since the release gives up the slot's
    // contents. It runs last, so a tween it creates may already take over this slot when recycling
    // is on.
    std::function<void()> callback = std::move(tweens_.At(index)->onComplete);
    tweens_.Release(index, recycle_);
    if (callback) Call(callback);
}

void TweenEngine::DropDead(std::uint32_t index) {
    if (!safeMode_) Error("a tween's target was removed before the tween ended; the tween is dropped");
    tweens_.Release(index, recycle_);
}

// Does nothing for a stale handle. Without complete the value stays where the last advance left it
// and no completion callback runs; with complete the end value is written first and the callback
// follows.
void TweenEngine::KillTween(std::uint32_t slot, std::uint64_t serial, bool complete) {
    TweenSlot* s = LiveTween(slot, serial);
    if (!s) return;
    if (s->running) {
        // Killed from inside its own setter: stop once the setter returns.
        s->pendingKill = true;
        return;
    }
    if (!complete) {
        tweens_.Release(slot, recycle_);
        return;
    }
    if (!TargetAlive(*s)) {
        DropDead(slot);
        return;
    }
    // A tween that never advanced must still read its start values: a punch would otherwise write
    // the default scale of 1 to an object that may have another.
    if (!s->started && !Begin(slot)) return;
    if (!Apply(slot, 1.f)) return;
    Finish(slot);
}

int TweenEngine::KillTweensOf(const Object& target, bool complete) {
    int killed = 0;
    // Completion callbacks run inside this loop and can add tweens, so the size is read again on
    // every pass. Fades are skipped because they have an owner component rather than a target
    // object.
    for (std::uint32_t i = 0; i < tweens_.Size(); ++i) {
        TweenSlot* s = tweens_.At(i);
        if (!s || s->serial == 0 || s->pendingKill || s->kind == Kind::Fade || s->target.Get() != &target)
            continue;
        KillTween(i, s->serial, complete);
        ++killed;
    }
    return killed;
}

void TweenEngine::OnAfterUpdate(Scene&, float dt) {
    // Entries made from callbacks during this pass carry a later serial and
    // wait for the next frame.
    const std::uint64_t last = nextSerial_;
    // Nothing running: the reserved slots need no visit.
    if (tweens_.InUse() == 0 && sequences_.InUse() == 0) {
        CompactLinks();
        return;
    }
    const std::size_t tweenCount = tweens_.Size();
    for (std::uint32_t i = 0; i < tweenCount; ++i) {
        TweenSlot* s = tweens_.At(i);
        // A callback can place a new tween in a slot this loop has yet to reach. If last is 12,
        // that tween carries 13 or more and is passed over. Tweens inside a sequence are left out,
        // or they would also advance on their own clock.
        if (!s || s->serial == 0 || s->serial > last || s->inSequence) continue;
        AdvanceTo(i, s->elapsed + dt);
    }
    const std::size_t sequenceCount = sequences_.Size();
    for (std::uint32_t i = 0; i < sequenceCount; ++i) {
        SequenceSlot* q = sequences_.At(i);
        if (!q || q->serial == 0 || q->serial > last) continue;
        AdvanceSequence(i, dt);
    }
    CompactLinks();
}

}  // namespace engine
