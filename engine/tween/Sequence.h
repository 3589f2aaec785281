#pragma once
// A handle to a timeline of tweens played by the TweenEngine.
//
//   Sequence s = tweens.CreateSequence();
//   s.Append(tweens.PunchScale(icon, {0.2f, 0.2f, 0.f}, 0.3f));
//   s.AppendInterval(0.1f);
//   s.Append(tweens.Fade(...)).Join(tweens.ShakeScale(...));
//
// Append places a tween at the end of the timeline, Join starts it together
// with the previously placed tween (or interval), AppendInterval adds a
// pause. A placed tween is played by the sequence only: its start values are
// read when the sequence reaches it. The timeline is fixed once the sequence
// has begun playing (first tween phase after its creation); placing a tween
// that has begun playing, belongs to another sequence, or is inactive is an
// error and is ignored. Like Tween, the handle does not own the sequence.
#include <cstdint>
#include <functional>

#include "engine/core/Weak.h"
#include "engine/tween/Tween.h"

namespace engine {

class TweenEngine;

class Sequence {
public:
    Sequence() = default;

    Sequence& Append(const Tween& tween);
    Sequence& Join(const Tween& tween);
    Sequence& AppendInterval(float seconds);
    // Called once, after the last placed tween has ended.
    Sequence& OnComplete(std::function<void()> callback);
    // Stops the sequence and its tweens. complete = true completes every
    // tween still pending, in timeline order, then runs the sequence's own
    // completion callback.
    void Kill(bool complete = false);
    bool IsActive() const;
    // Length of the timeline in seconds.
    float Duration() const;

private:
    friend class TweenEngine;
    Sequence(TweenEngine& engine, std::uint32_t slot, std::uint64_t serial);

    Weak<TweenEngine> engine_;
    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
