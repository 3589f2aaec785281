/*
 * Decides whether a click counts and passes accepted ones on to the listeners.
 */
#include "engine/ui/UIButton.h"

#include "engine/core/Object.h"

namespace engine {

bool UIButton::CanClick() const {
    return interactable && IsEnabled() && !IsMarkedForDestroy() && !GetObject().IsMarkedForDestroy();
}

bool UIButton::Click() {
    // A refused click raises nothing; the caller learns of it from the false.
    if (!CanClick()) return false;
    onClick.Raise();
    return true;
}

void UIButton::AddListener(std::function<void()> listener) {
    listeners_.push_back(onClick.Subscribe(std::move(listener)));
}

}  // namespace engine
