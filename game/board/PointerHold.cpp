/*
 * Merges pointer and run key into one continuous hold, reported as down, up and a position. The
 * position is the pointer, while it takes part, plus an offset that collects steering and absorbs
 * each handover between the two inputs.
 */
#include "game/board/PointerHold.h"

#include <algorithm>

namespace game {

PointerHold::Sample PointerHold::Next(const Frame& f) {
    const bool pointer = f.pointerDown || f.pointerHeld;
    Sample s;
    if (!active_) {
        if (!pointer && !f.runKey) return s;
        active_ = true;
        s.down = true;
        pointerIn_ = pointer;
        offset_ = pointer ? engine::Vec2(0.f) : f.screen * 0.5f;
    } else if (!pointer && !f.runKey) {
        s.up = true;
        s.position = pointerIn_ ? f.pointer + offset_ : offset_;
        active_ = pointerIn_ = false;
        position_ = s.position;
        return s;
    } else if (f.pointerDown && !f.runKey && pointerIn_) {
        // The pointer went up and down again between two frames.
        s.down = true;
        offset_ = engine::Vec2(0.f);
    } else if (pointer && (!pointerIn_ || f.pointerDown)) {
        // Keeps the position from jumping: at 300 with the pointer landing on 500, the offset
        // becomes -200.
        offset_ = position_ - f.pointer;
        pointerIn_ = true;
    } else if (!pointer && pointerIn_) {
        // The reverse handover: pointer 500 and offset -200 leave 300 as the offset alone.
        offset_ += f.pointer;
        pointerIn_ = false;
    }
    offset_.x += static_cast<float>(f.steer) * kSteerWidthsPerSecond * f.screen.x * f.deltaTime;
    s.position = Place(f);
    return s;
}

engine::Vec2 PointerHold::Place(const Frame& f) {
    const engine::Vec2 base = pointerIn_ ? f.pointer : engine::Vec2(0.f);
    position_ = base + offset_;
    // Clamped only when it is off the screen, so a pointer alone is followed
    // to the bit.
    if (position_.x < 0.f || position_.x > f.screen.x) {
        position_.x = std::clamp(position_.x, 0.f, std::max(f.screen.x, 0.f));
        // Writes the clamp back, so steering past the edge does not pile up and turning round
        // takes effect at once.
        offset_.x = position_.x - base.x;
    }
    return position_;
}

}  // namespace game
