#include "engine/ui/UIView.h"

#include <algorithm>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

bool UIView::IsShown() const {
    return GetObject().ActiveSelf() && !hiding_;
}

void UIView::Show() {
    if (hiding_) {
        StopAllRoutines();
        Restore();
    }
    alpha_ = 1.f;
    GetObject().SetActive(true);
}

void UIView::Hide(bool animated) {
    if (!GetObject().ActiveSelf() || hiding_) return;
    // A view under an inactive parent cannot run a routine; it is not
    // visible anyway.
    if (!animated || hideDuration <= 0.f || !IsEnabled()) {
        Deactivate();
        return;
    }
    hiding_ = true;
    elapsed_ = 0.f;
    shownScale_ = GetObject().LocalScale();
    StartRoutine(HideRoutine());
}

Routine UIView::HideRoutine() {
    // Frame steps add up in float: within two roundings of the end is the end.
    const float slack = 2.f * std::numeric_limits<float>::epsilon() * std::max(1.f, hideDuration);
    while (elapsed_ < hideDuration - slack) {
        co_await WaitFrames(1);
        elapsed_ += GetScene().GetTime().deltaTime;
        const float u = std::clamp(elapsed_ / hideDuration, 0.f, 1.f);
        alpha_ = 1.f - u;
        GetObject().SetLocalScale(shownScale_ * math::Lerp(1.f, hiddenScale, u));
    }
    Restore();
    Deactivate();
}

void UIView::Restore() {
    if (!hiding_) return;
    hiding_ = false;
    alpha_ = 1.f;
    GetObject().SetLocalScale(shownScale_);
}

void UIView::Deactivate() {
    GetObject().SetActive(false);
    onHidden.Raise();
}

void UIView::OnDisabled() {
    Restore();
}

}  // namespace engine
