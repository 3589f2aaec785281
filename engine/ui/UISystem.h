#pragma once
// Scene-wide helpers for widgets, used by scripted input and tools.
#include <string_view>

namespace engine {

class Scene;
class UIButton;

class UISystem {
public:
    // The first button, in hierarchy order, on an active object of that
    // name that is not marked for destruction; nullptr when there is none.
    static UIButton* FindButton(Scene& scene, std::string_view objectName);
    // Clicks that button. Returns whether the click was taken; a missing
    // button is a warning, a button that refuses the click (not
    // interactable, disabled) is not.
    static bool ClickByName(Scene& scene, std::string_view objectName);
};

}  // namespace engine
