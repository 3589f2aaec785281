/*
 * Keeps a weak pointer to the current settings component in the scene's world, set on creation and
 * looked up through instance().
 */
#include "game/flow/_GameSettings.h"

#include "engine/core/Scene.h"
#include "engine/core/Weak.h"

namespace game {

namespace {
struct GameSettingsInstance {
    engine::Weak<_GameSettings> current;
};
}  // namespace

_GameSettings* _GameSettings::instance(engine::Scene& world) {
    return world.World().Get<GameSettingsInstance>().current.Get();
}

void _GameSettings::OnCreated() {
    GetScene().World().Get<GameSettingsInstance>().current = this;
}

void _GameSettings::OnDestroyed() {
    auto& slot = GetScene().World().Get<GameSettingsInstance>().current;
    // An older component destroyed after a newer one took over must not clear the newer one's
    // entry.
    if (slot.Get() == this) slot.Reset();
}

}  // namespace game
