#pragma once
// A handle to one tween played by the TweenEngine. Cheap to copy; it never
// owns the tween. Once the tween has finished, been killed or been dropped,
// the handle reads as inactive and every call on it does nothing, even when
// the engine has since reused the tween's storage for another tween.
#include <cstdint>
#include <functional>

#include "engine/core/Weak.h"

namespace engine {

class TweenEngine;

class Tween {
public:
    Tween() = default;

    // Called once when the tween reaches its end (or is killed with
    // complete = true), after the target has been set to its end value.
    // Never called for a tween that is killed without completing or dropped
    // because its target was removed. Replaces a previous callback.
    Tween& OnComplete(std::function<void()> callback);
    // Stops the tween. complete = true first jumps the target to its end
    // value and runs the completion callback.
    void Kill(bool complete = false);
    // True from creation until the tween ends, is killed or is dropped.
    bool IsActive() const;

private:
    friend class TweenEngine;
    friend class Sequence;
    Tween(TweenEngine& engine, std::uint32_t slot, std::uint64_t serial);

    Weak<TweenEngine> engine_;
    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
