/*
 * Follows the level state and switches the level text's object on or off to match, reaching the
 * text through LevelsFeature on each change.
 */
#include "game/economy/LevelTextLogic.h"

#include "engine/core/Scene.h"
#include "engine/ui/UIText.h"
#include "game/flow/LevelsFeature.h"

namespace game {

void LevelTextLogic::OnCreated() {
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
}

void LevelTextLogic::OnEnabled() {
    if (LevelsFeature* levels = _levelsFeature.Get())
        onStateChanged_ = levels->OnStateChanged.Subscribe([this](EnumLevelState s) { StateChanged(s); });
}

void LevelTextLogic::OnDisabled() {
    onStateChanged_.Reset();
}

void LevelTextLogic::StateChanged(EnumLevelState state) {
    LevelsFeature* levels = _levelsFeature.Get();
    // Either handle may be empty, and the change is then skipped rather than remembered.
    engine::UIText* text = levels ? levels->levelTxt.Get() : nullptr;
    if (text) text->GetObject().SetActive(state == EnumLevelState::Lobby);
}

}  // namespace game
