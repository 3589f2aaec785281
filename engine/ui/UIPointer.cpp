/*
 * Follows one press from button down to release. OnInput hit-tests the pointer, Press remembers
 * the owner found, and Release clicks it only if the same owner is hit again.
 */
#include "engine/ui/UIPointer.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIWidgets.h"

namespace engine {

void UIPointer::OnInput(Scene& scene) {
    const Input* input = scene.GetSystem<Input>();
    const bool down = input && input->GetMouseButtonDown();
    const bool held = input && input->GetMouseButton();
    const bool up = input && input->GetMouseButtonUp();
    if (!down && !held && !up) {
        pressed_.Reset();
        // Reached on the first idle frame after a release, so PointerOnUI() still holds during the
        // release frame.
        over_ = captured_ = false;
        return;
    }

    const std::vector<UIWidget> widgets = UIWidgets::Collect(scene, UIWidgets::ScreenSize(scene));
    const UIWidget* hit = UIWidgets::HitTest(widgets, input->MousePosition());
    UIButton* owner = hit ? hit->owner : nullptr;

    if (up && held) {
        // Input's "release then press in one frame": the earlier press ends
        // first, then the new one starts.
        Release(owner);
        Press(owner, hit != nullptr);
    } else {
        if (down) Press(owner, hit != nullptr);
        if (up) Release(owner);
    }
    // The middle test keeps an empty pressed_ from matching a null owner.
    over_ = held && pressed_ && pressed_.Get() == owner;
}

void UIPointer::Press(UIButton* owner, bool onWidget) {
    pressed_.Reset(owner);
    captured_ = onWidget;
}

void UIPointer::Release(UIButton* owner) {
    UIButton* pressed = pressed_.Get();
    // Emptied before Click(), so listeners asking PressedButton() get null.
    pressed_.Reset();
    if (pressed && pressed == owner) pressed->Click();
}

}  // namespace engine
