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
    pendingKeys_.emplace_back(key);
}

bool Input::GetKeyDown(std::string_view key) const {
    return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

void Input::OnInput(Scene&) {
    down_ = up_ = false;
    for (const Pending& e : pending_) {
        position_ = e.position;
        switch (e.kind) {
            case Pending::Kind::Down:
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
    keys_.swap(pendingKeys_);
    pendingKeys_.clear();
}

}  // namespace engine
