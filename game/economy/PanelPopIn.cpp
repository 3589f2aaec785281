/*
 * Records the panel's scale at creation and replays a punch from it on enabling.
 */
#include "game/economy/PanelPopIn.h"

#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"

namespace game {

void PanelPopIn::OnCreated() {
    restScale_ = GetObject().LocalScale();
}

void PanelPopIn::OnEnabled() {
    auto* tweens = GetScene().GetSystem<engine::TweenEngine>();
    if (!tweens) return;
    engine::Object& panel = GetObject();
    // Killed before the reset, so an old punch cannot overwrite the restored scale.
    tweens->KillTweensOf(panel);
    panel.SetLocalScale(restScale_);
    tweens->PunchScale(panel, engine::Vec3(punch, punch, 0.f), duration, 6, 0.6f);
}

}  // namespace game
