// The Sequence handle, and the tween engine's playback of sequence timelines.
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/tween/TweenEngine.h"

namespace engine {

Sequence::Sequence(TweenEngine& engine, std::uint32_t slot, std::uint64_t serial)
    : engine_(&engine), slot_(slot), serial_(serial) {}

// Does nothing when the handle has no engine; Place in turn ignores a serial that is no longer
// live, so chained calls on an ended sequence have no effect.
Sequence& Sequence::Append(const Tween& tween) {
    if (TweenEngine* e = engine_.Get()) e->Place(slot_, serial_, tween, false);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    if (TweenEngine* e = engine_.Get()) e->Place(slot_, serial_, tween, true);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenEngine* e = engine_.Get()) e->PlaceInterval(slot_, serial_, seconds);
    return *this;
}

// Replaces an earlier callback. Only liveness is checked, so this still works after playback has
// begun, unlike placing tweens.
Sequence& Sequence::OnComplete(std::function<void()> callback) {
    if (TweenEngine* e = engine_.Get())
        if (auto* q = e->LiveSequence(slot_, serial_)) q->onComplete = std::move(callback);
    return *this;
}

void Sequence::Kill(bool complete) {
    if (TweenEngine* e = engine_.Get()) e->KillSequence(slot_, serial_, complete);
}

bool Sequence::IsActive() const {
    const TweenEngine* e = engine_.Get();
    return e && e->LiveSequence(slot_, serial_) != nullptr;
}

float Sequence::Duration() const {
    const TweenEngine* e = engine_.Get();
    const auto* q = e ? e->LiveSequence(slot_, serial_) : nullptr;
    return q ? q->duration : 0.f;
}

// ------------------------------------------------------- engine: timelines

void TweenEngine::Place(std::uint32_t slot, std::uint64_t serial, const Tween& tween, bool join) {
    SequenceSlot* q = LiveSequence(slot, serial);
    if (!q) return;
    if (q->started) {
        Error("a sequence cannot take tweens once it has begun playing");
        return;
    }
    // Slot and serial have meaning only in the engine that issued them, so a tween of another
    // engine counts as not live.
    TweenSlot* t = tween.engine_.Get() == this ? LiveTween(tween.slot_, tween.serial_) : nullptr;
    if (!t || t->started || t->inSequence) {
        Error("only a tween that is active, not yet playing and in no sequence can join a sequence");
        return;
    }
    // Append a 0.3 s tween, a 0.1 s interval and a 0.5 s tween: the last starts at 0.4 and the
    // timeline is 0.9 long. A 0.2 s tween joined now also starts at 0.4 and leaves the length at
    // 0.9.
    const float start = join ? q->lastStart : q->duration;
    t->inSequence = true;
    links_.push_back(Link{slot, serial, tween.slot_, tween.serial_, start});
    q->lastStart = start;
    q->duration = std::max(q->duration, start + t->duration);
}

void TweenEngine::PlaceInterval(std::uint32_t slot, std::uint64_t serial, float seconds) {
    SequenceSlot* q = LiveSequence(slot, serial);
    if (!q) return;
    if (q->started) {
        Error("a sequence cannot take intervals once it has begun playing");
        return;
    }
    // Written as a negated >= so that NaN, which fails the comparison, is rejected too.
    if (!(seconds >= 0.f) || !std::isfinite(seconds)) {
        Error("a sequence interval must be a finite number of seconds >= 0");
        return;
    }
    // A Join after the interval therefore starts together with the pause, not after it.
    q->lastStart = q->duration;
    q->duration += seconds;
}

void TweenEngine::AdvanceSequence(std::uint32_t index, float dt) {
    SequenceSlot* q = sequences_.At(index);
    // Serial, time and length are copied because a callback run below may kill this sequence and
    // release its slot, after which q must not be read.
    const std::uint64_t serial = q->serial;
    q->started = true;
    q->elapsed = std::min(q->elapsed + dt, q->duration);
    const float at = q->elapsed;
    const float duration = q->duration;
    // Callbacks may add links (other sequences) but never remove any during
    // the pass, so indices stay valid.
    for (std::size_t k = 0; k < links_.size(); ++k) {
        // Copied, since a callback that adds links may make the vector reallocate.
        const Link link = links_[k];
        if (link.sequence != index || link.sequenceSerial != serial || at < link.start) continue;
        // At the end of the timeline every tween ends too, whatever the
        // rounding of start + duration.
        const float local = at >= duration ? std::numeric_limits<float>::infinity() : at - link.start;
        // A tween killed on its own leaves its link behind; it is skipped and the later start
        // times do not shift.
        if (LiveTween(link.tween, link.tweenSerial)) AdvanceTo(link.tween, local);
        if (!LiveSequence(index, serial)) return;
    }
    if (at >= duration) FinishSequence(index);
}

// Links are only marked dead here, with serial 0, because a caller may still be walking them by
// index. The callback is moved out before Release destroys the slot's contents, and runs last,
// when the sequence already reads as inactive.
void TweenEngine::FinishSequence(std::uint32_t index) {
    SequenceSlot* q = sequences_.At(index);
    for (Link& link : links_)
        if (link.sequence == index && link.sequenceSerial == q->serial) link.sequenceSerial = 0;
    std::function<void()> callback = std::move(q->onComplete);
    sequences_.Release(index, recycle_);
    if (callback) Call(callback);
}

void TweenEngine::KillSequence(std::uint32_t slot, std::uint64_t serial, bool complete) {
    if (!LiveSequence(slot, serial)) return;
    // Links are stored in placing order and start times never decrease, so this walk completes
    // tweens in timeline order.
    for (std::size_t k = 0; k < links_.size(); ++k) {
        const Link link = links_[k];
        if (link.sequence != slot || link.sequenceSerial != serial) continue;
        KillTween(link.tween, link.tweenSerial, complete);
        // A completion callback may have killed the sequence already.
        if (!LiveSequence(slot, serial)) return;
    }
    if (complete) {
        FinishSequence(slot);
        return;
    }
    // Without completion the sequence's own callback is dropped together with its slot.
    for (Link& link : links_)
        if (link.sequence == slot && link.sequenceSerial == serial) link.sequenceSerial = 0;
    sequences_.Release(slot, recycle_);
}

// Erasing shifts the indices of the links behind, so this must not run while AdvanceSequence or
// KillSequence is walking them.
void TweenEngine::CompactLinks() {
    links_.erase(
        std::remove_if(links_.begin(), links_.end(), [](const Link& l) { return l.sequenceSerial == 0; }),
        links_.end());
}

}  // namespace engine
