/*
 * Queues raw pointer and key events as they are fed, then folds both queues, in arrival order,
 * into one frame's state when OnInput runs. The getters read only that folded state, so events fed
 * later in a frame stay unseen until the next OnInput.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::FeedPointerDown(const Vec2& position) {
    pending_.push_back({Pending::Kind::Down, position});
}
void Input::FeedPointerMove(const Vec2& position) {
    pending_.push_back({Pending::Kind::Move, position});
}
void Input::FeedPointerUp(const Vec2& position) {
    pending_.push_back({Pending::Kind::Up, position});
}
void Input::FeedKeyDown(std::string_view key) {
    pendingKeys_.push_back({true, std::string(key)});
}
void Input::FeedKeyUp(std::string_view key) {
    pendingKeys_.push_back({false, std::string(key)});
}

namespace {
bool Has(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}
}  // namespace

bool Input::GetKeyDown(std::string_view key) const {
    return Has(keys_, key);
}
bool Input::GetKey(std::string_view key) const {
    return Has(keysHeld_, key);
}
bool Input::GetKeyUp(std::string_view key) const {
    return Has(keysUp_, key);
}

// The two edge lists start empty on each fold while keysHeld_ carries over, so it decides whether
// a down or an up is a real change. A press, release and press in one frame leaves the key once in
// each list.
void Input::FoldKeys() {
    keys_.clear();
    keysUp_.clear();
    for (const PendingKey& e : pendingKeys_) {
        const bool held = Has(keysHeld_, e.key);
        if (e.down && !held) {
            keysHeld_.push_back(e.key);
            if (!Has(keys_, e.key)) keys_.push_back(e.key);
        } else if (!e.down && held) {
            std::erase(keysHeld_, e.key);
            if (!Has(keysUp_, e.key)) keysUp_.push_back(e.key);
        }
    }
    pendingKeys_.clear();
}

void Input::OnInput(Scene&) {
    down_ = up_ = false;
    for (const Pending& e : pending_) {
        // Events of every kind carry a position, so the last one fed wins; a frame without events
        // keeps the old one.
        position_ = e.position;
        switch (e.kind) {
            case Pending::Kind::Down:
                // pressed_ outlives the frame, unlike down_, so a repeated down is no new edge.
                if (!pressed_) down_ = true;
                pressed_ = true;
                break;
            case Pending::Kind::Up:
                if (pressed_) up_ = true;
                pressed_ = false;
                break;
            case Pending::Kind::Move:
                break;
        }
    }
    pending_.clear();
    // Held means the pointer is down through this frame: a press released
    // before the frame began is only a down and an up.
    held_ = pressed_;
    FoldKeys();
}

}  // namespace engine
