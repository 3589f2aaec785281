#pragma once
// A screen or panel that is shown and hidden as a whole, with its object:
// Show() activates the object, Hide() deactivates it.
//
// An animated hide fades the view's alpha from 1 to 0 and shrinks the
// object's local scale toward hiddenScale over hideDuration seconds of game
// time (a timed routine, advancing in the routine phase of each frame), then
// puts the scale back, deactivates the object and raises onHidden. The
// renderer multiplies the colours of every widget below the view by Alpha().
// Show() during an animated hide cancels it and restores the view at once.
// If the object is deactivated by anything else mid-hide, the hide ends
// there without onHidden, scale and alpha restored.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {

class UIView : public Component {
public:
    // Seconds of an animated hide; 0 or less hides at once.
    float hideDuration = 0.2f;
    // Fraction of the shown scale reached at the end of an animated hide.
    float hiddenScale = 0.8f;
    // Raised after the object has been deactivated by Hide().
    Event<> onHidden;

    void Show();
    // Does nothing for a view already hidden or hiding.
    void Hide(bool animated);
    // Object active and not on its way out.
    bool IsShown() const;
    bool IsHiding() const { return hiding_; }
    float Alpha() const { return alpha_; }

    void OnDisabled() override;

private:
    Routine HideRoutine();
    void Restore();
    void Deactivate();

    bool hiding_ = false;
    float alpha_ = 1.f;
    float elapsed_ = 0.f;
    Vec3 shownScale_{1.f};
};

}  // namespace engine
