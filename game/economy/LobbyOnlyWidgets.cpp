/*
 * Switches a list of objects on or off with the level state, both on each change and once at
 * enable.
 */
#include "game/economy/LobbyOnlyWidgets.h"

#include "engine/core/Scene.h"
#include "game/flow/LevelsFeature.h"

namespace game {

void LobbyOnlyWidgets::OnCreated() {
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
}

void LobbyOnlyWidgets::OnEnabled() {
    if (LevelsFeature* levels = _levelsFeature.Get()) {
        onStateChanged_ = levels->OnStateChanged.Subscribe([this](EnumLevelState s) { StateChanged(s); });
        // Applies the present state at once, so that enabling in mid-run does not leave the
        // widgets showing until the next change.
        StateChanged(levels->state);
    }
}

void LobbyOnlyWidgets::OnDisabled() {
    onStateChanged_.Reset();
}

void LobbyOnlyWidgets::StateChanged(EnumLevelState state) {
    for (auto& widget : widgets)
        if (engine::Object* o = widget.Get()) o->SetActive(state == EnumLevelState::Lobby);
}

}  // namespace game
