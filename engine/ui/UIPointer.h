#pragma once
// Turns the pointer into button clicks. Add it to the scene after
// engine::Input: its OnInput must run after Input has folded this frame's
// events, otherwise every click lands a frame late.
//
// A click is a press and a release over the same button: the widget hit at
// each end is the top-most one that catches the pointer (see UIWidget.h and
// UIWidgets.h: images and buttons catch it, the last drawn wins, a widget
// under a hiding view does not), and the press goes to that widget's owning
// button. A press on a backdrop or on a button that is not interactable is
// swallowed: nothing below it is clicked. The click itself is
// UIButton::Click(), so a button that cannot take it at release time
// refuses it there.
//
// Works without a window or ImGui; tests and scripted input feed Input.
// Input reports one position per frame, so a press and a release inside one
// frame are both tested at that position.
#include "engine/core/EngineSystem.h"
#include "engine/core/Weak.h"

namespace engine {

class UIButton;

class UIPointer : public EngineSystem {
public:
    void OnInput(Scene& scene) override;

    // The button a held press started on, while the pointer is still over
    // it (drawn pressed); null otherwise.
    UIButton* PressedButton() const { return over_ ? pressed_.Get() : nullptr; }
    // True from the frame a press lands on a widget that catches the pointer
    // through the frame it is released: the game leaves such a press alone
    // (no board drag under a button).
    bool PointerOnUI() const { return captured_; }

private:
    void Press(UIButton* owner, bool onWidget);
    void Release(UIButton* owner);

    Weak<UIButton> pressed_;
    bool over_ = false;
    bool captured_ = false;
};

}  // namespace engine
