/*
 * Finds a button through its object's name and clicks it for scripted input, logging a warning
 * when the lookup comes back empty.
 */
#include "engine/ui/UISystem.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"

namespace engine {

UIButton* UISystem::FindButton(Scene& scene, std::string_view objectName) {
    UIButton* found = nullptr;
    scene.Walk(false, [&](Object& o) {
        if (o.Name() == objectName && !o.IsMarkedForDestroy()) found = o.GetComponent<UIButton>();
        // Returning false ends the walk, so a matching object without a button does not stop the
        // search.
        return found == nullptr;
    });
    return found;
}

bool UISystem::ClickByName(Scene& scene, std::string_view objectName) {
    UIButton* button = FindButton(scene, objectName);
    if (!button) {
        log::Warning("No active button named '" + std::string(objectName) + "' to click");
        return false;
    }
    return button->Click();
}

}  // namespace engine
