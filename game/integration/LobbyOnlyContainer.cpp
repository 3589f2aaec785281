/*
 * Finds the level feature once at creation, then follows its state changes while enabled to switch
 * the view on or off.
 */
#include "game/integration/LobbyOnlyContainer.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/flow/LevelsFeature.h"

namespace game {

void LobbyOnlyContainer::OnCreated() {
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
}

void LobbyOnlyContainer::OnEnabled() {
    LevelsFeature* levels = _levelsFeature.Get();
    if (!levels) return;
    subscriptions_.push_back(levels->OnStateChanged.Subscribe([this](EnumLevelState s) { Show(s); }));
    // Applies the current state at once, so the view is right before the next change arrives.
    Show(levels->state);
}

void LobbyOnlyContainer::OnDisabled() {
    subscriptions_.clear();
}

void LobbyOnlyContainer::Show(EnumLevelState state) {
    // Skips SetActive when the view already has the wanted state.
    if (engine::Object* v = view.Get(); v && v->ActiveSelf() != (state == EnumLevelState::Lobby))
        v->SetActive(state == EnumLevelState::Lobby);
}

}  // namespace game
