/*
 * Links the continue button to hiding the view and restarting the scene, and answers the
 * LevelComplete state with a timed routine.
 */
#include "game/economy/LevelCompleteViewFeature.h"

#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIView.h"
#include "game/economy/LevelCompleteViewRefs.h"
#include "game/flow/LevelsFeature.h"

namespace game {

void LevelCompleteViewFeature::OnCreated() {
    _levels = GetScene().FindObjectOfType<LevelsFeature>();
}

void LevelCompleteViewFeature::OnEnabled() {
    if (LevelsFeature* levels = _levels.Get())
        onStateChanged_ = levels->OnStateChanged.Subscribe([this](EnumLevelState s) { TryShow(s); });
    LevelCompleteViewRefs* r = refs.Get();
    // The button is looked up once per enable, so refs and its continueBtn must be set before then
    // for a click to be heard.
    if (engine::UIButton* button = r ? r->continueBtn.Get() : nullptr)
        onContinue_ = button->onClick.Subscribe([this] { Hide(); });
}

void LevelCompleteViewFeature::OnDisabled() {
    onStateChanged_.Reset();
    onContinue_.Reset();
}

void LevelCompleteViewFeature::TryShow(EnumLevelState state) {
    if (state == EnumLevelState::LevelComplete) StartRoutine(ShowAfterDelay());
}

engine::Routine LevelCompleteViewFeature::ShowAfterDelay() {
    co_await engine::WaitSeconds(kShowDelay);
    // The view is not shown: the win panel has already taken the player on.
}

void LevelCompleteViewFeature::Hide() {
    LevelCompleteViewRefs* r = refs.Get();
    if (engine::UIView* view = r ? r->view.Get() : nullptr) view->Hide(true);
    // Raised before RestartScene is called, so listeners hear of it ahead of the reload; both
    // steps happen even when the view is missing.
    ViewHidden.Raise();
    if (LevelsFeature* levels = _levels.Get()) levels->RestartScene();
}

}  // namespace game
