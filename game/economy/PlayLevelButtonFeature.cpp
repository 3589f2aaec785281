/*
 * Turns a button press into a state change followed by an event, subscribed to the button only
 * while enabled.
 */
#include "game/economy/PlayLevelButtonFeature.h"

#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "game/flow/LevelsFeature.h"

namespace game {

void PlayLevelButtonFeature::OnCreated() {
    _levels = GetScene().FindObjectOfType<LevelsFeature>();
}

void PlayLevelButtonFeature::OnEnabled() {
    if (engine::UIButton* button = playLevelBtn.Get())
        onClick_ = button->onClick.Subscribe([this] { BtnClicked(); });
}

void PlayLevelButtonFeature::OnDisabled() {
    onClick_.Reset();
}

void PlayLevelButtonFeature::BtnClicked() {
    // During LevelComplete the state is left alone, so a press cannot pull a won level back to
    // Running.
    if (LevelsFeature* levels = _levels.Get(); levels && levels->state != EnumLevelState::LevelComplete)
        levels->ChangeState(EnumLevelState::Running);
    OnStartButtonClick.Raise();
}

}  // namespace game
