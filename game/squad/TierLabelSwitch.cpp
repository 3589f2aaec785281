/*
 * Keeps a unit's label in step with the level state: OnCreated looks up the LevelsFeature,
 * OnEnabled subscribes Show to its state changes, and OnDisabled drops the subscription.
 */
#include "game/squad/TierLabelSwitch.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/flow/LevelsFeature.h"

namespace game {

void TierLabelSwitch::OnCreated() {
    levels_ = GetScene().FindObjectOfType<LevelsFeature>();
}

void TierLabelSwitch::OnEnabled() {
    LevelsFeature* levels = levels_.Get();
    if (!levels) return;
    onState_ = levels->OnStateChanged.Subscribe([this](EnumLevelState s) { Show(s); });
    // A unit that joins mid-run (a bonus) starts hidden.
    Show(levels->state);
}

void TierLabelSwitch::OnDisabled() {
    onState_.Reset();
}

void TierLabelSwitch::Show(EnumLevelState state) {
    // None shows the label just as Lobby does; a label object that is gone is skipped.
    if (engine::Object* o = label.Get())
        o->SetActive(state == EnumLevelState::None || state == EnumLevelState::Lobby);
}

}  // namespace game
