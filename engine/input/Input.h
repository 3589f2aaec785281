#pragma once
// The pointer and the keyboard as the game reads them. The platform (window
// events, or a script in headless runs) feeds raw events at any time; at the
// start of each frame (the input phase) they are folded into this frame's
// state, which then stays fixed for the whole frame.
//
// One primary pointer: the left mouse button or the first finger. A press
// and a release that both arrive before one frame report "down" and "up" in
// that same frame, and "held" not at all. Positions are pixels of the
// rendered frame, origin bottom left, y up (see Camera.h).
//
// Keys work the same way: a key that went down before a frame is "down" in
// that frame and "held" while no release has come; one pressed and released
// before the same frame is down and up in it, never held. A second down of
// a held key (key repeat) is no new press.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace engine {

class Input : public EngineSystem {
public:
    // --- fed by the platform, between frames ---
    void FeedPointerDown(const Vec2& position);
    void FeedPointerMove(const Vec2& position);
    void FeedPointerUp(const Vec2& position);
    // Key names are lower case: letters and digits as themselves, "escape",
    // "space", "f11", ...
    void FeedKeyDown(std::string_view key);
    void FeedKeyUp(std::string_view key);

    // --- read by components during the frame ---
    bool GetMouseButtonDown() const { return down_; }
    bool GetMouseButton() const { return held_; }
    bool GetMouseButtonUp() const { return up_; }
    Vec2 MousePosition() const { return position_; }
    bool GetKeyDown(std::string_view key) const;
    // Held through this frame (down in an earlier or this frame, not up yet).
    bool GetKey(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;

    void OnInput(Scene&) override;

private:
    struct Pending {
        enum class Kind { Down, Move, Up } kind;
        Vec2 position;
    };
    struct PendingKey {
        bool down;
        std::string key;
    };
    void FoldKeys();

    std::vector<Pending> pending_;
    std::vector<PendingKey> pendingKeys_;
    std::vector<std::string> keys_;      // went down in this frame
    std::vector<std::string> keysUp_;    // went up in this frame
    std::vector<std::string> keysHeld_;  // held through this frame
    bool pressed_ = false;               // the pointer's state after the last fed event
    bool down_ = false, held_ = false, up_ = false;
    Vec2 position_{0.f};
};

}  // namespace engine
