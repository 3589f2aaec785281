/*
 * Forwards calls on a tween handle to its engine, which finds the tween by slot and serial;
 * without an engine or a live match, changes are ignored and the tween reads as inactive.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenEngine.h"

namespace engine {

Tween::Tween(TweenEngine& engine, std::uint32_t slot, std::uint64_t serial)
    : engine_(&engine), slot_(slot), serial_(serial) {}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenEngine* e = engine_.Get())
        if (auto* s = e->LiveTween(slot_, serial_)) s->onComplete = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenEngine* e = engine_.Get()) e->KillTween(slot_, serial_, complete);
}

bool Tween::IsActive() const {
    const TweenEngine* e = engine_.Get();
    return e && e->LiveTween(slot_, serial_) != nullptr;
}

}  // namespace engine
