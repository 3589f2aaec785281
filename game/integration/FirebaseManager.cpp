/*
 * Registers the first manager created in a world and removes later ones, then runs a one-time
 * dependency check as a routine. The routine polls the client's answer once per frame and logs the
 * login event only on success.
 */
#include "game/integration/FirebaseManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Weak.h"
#include "engine/services/Services.h"

namespace game {

namespace {
struct FirebaseManagerInstance {
    engine::Weak<FirebaseManager> current;
};
}  // namespace

FirebaseManager* FirebaseManager::instance(engine::Scene& world) {
    return world.World().Get<FirebaseManagerInstance>().current.Get();
}

void FirebaseManager::OnCreated() {
    auto& slot = GetScene().World().Get<FirebaseManagerInstance>().current;
    if (slot.Get()) {
        // A duplicate leaves without taking the slot, so the check in OnDestroyed keeps its
        // removal from unregistering the first manager.
        GetScene().Destroy(GetObject());
        return;
    }
    GetScene().SurviveSceneLoads(GetObject());
    slot = this;
}

void FirebaseManager::OnDestroyed() {
    auto& slot = GetScene().World().Get<FirebaseManagerInstance>().current;
    if (slot.Get() == this) slot.Reset();
}

void FirebaseManager::OnFirstFrame() {
    StartRoutine(CheckDependencies());
}

engine::Routine FirebaseManager::CheckDependencies() {
    engine::Services* layer = GetScene().GetSystem<engine::Services>();
    if (!layer) co_return;
    // The shared pointer keeps the answer alive across the frames in which the routine is
    // suspended.
    std::shared_ptr<const engine::DependencyCheck> check = layer->Firebase().CheckAndFixDependencies();
    while (!check->done) co_await engine::WaitFrames(1);
    if (check->status == "available") layer->Firebase().LogEvent("login");
}

}  // namespace game
