#pragma once
// A clickable widget. Clicks come from the renderer's pointer handling or
// from scripted input (UISystem::ClickByName); either way they go through
// Click(), which decides whether the button takes it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class UIButton : public Component {
public:
    // Raised once per accepted click; listeners run in subscription order.
    Event<> onClick;
    // A button that is shown but not interactable swallows clicks.
    bool interactable = true;

    // True when a click would be taken: interactable, the component enabled
    // (so its object is active in the hierarchy) and nothing of it marked
    // for destruction.
    bool CanClick() const;
    // Raises onClick when CanClick(); returns whether it did.
    bool Click();

    // Listeners kept for as long as the button lives (wiring set up once,
    // with the widget). For listeners of a shorter life, Subscribe to onClick.
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners() { listeners_.clear(); }

private:
    std::vector<Subscription> listeners_;
};

}  // namespace engine
