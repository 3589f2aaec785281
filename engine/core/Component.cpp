/*
 * Carries out the component calls that need the scene, reached through the owning object: enabling
 * changes and the component's routines.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

Component::~Component() = default;

Scene& Component::GetScene() const {
    return object_->GetScene();
}

void Component::SetEnabled(bool enabled) {
    if (enabledSelf_ == enabled) return;
    enabledSelf_ = enabled;
    // Without an object there is no scene to tell, so only the flag is stored.
    if (object_) GetScene().RefreshComponent(*this);
}

void Component::StartRoutine(Routine routine) {
    if (!enabledNow_) {
        log::Warning("A routine cannot start on a disabled component of '" + object_->Name() + "'");
        return;
    }
    GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopAllRoutines() {
    GetScene().Routines().CancelOwnedBy(*this);
}

}  // namespace engine
