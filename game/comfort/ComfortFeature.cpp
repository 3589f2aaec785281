/*
 * Keeps one settings slot per world and tells listeners when a value in it changes. Load() fills
 * the slot once; Change() and SetFullscreen() update it and raise OnChanged. Reads and writes both
 * go through Slot(), so a caller holding only a scene sees the same values as the component.
 */
#include "game/comfort/ComfortFeature.h"

#include "engine/core/Scene.h"
#include "engine/core/WorldState.h"

namespace game {

ComfortFeature::World& ComfortFeature::Slot(engine::Scene& world) {
    return world.World().Get<World>();
}

const ComfortSettings& ComfortFeature::Of(engine::Scene& world) {
    return Slot(world).settings;
}

void ComfortFeature::Load(const ComfortSettings& settings, const std::string& filePath) {
    World& w = Slot(GetScene());
    if (w.loaded) return;
    w.settings = settings;
    w.filePath = filePath;
    w.loaded = true;
}

const ComfortSettings& ComfortFeature::Settings() {
    return Slot(GetScene()).settings;
}

void ComfortFeature::Change(const ComfortSettings& next) {
    World& w = Slot(GetScene());
    if (next == w.settings) return;
    // The slot is updated before the write and the event: listeners read the new values, and a
    // failed save leaves them in force.
    w.settings = next;
    if (!w.filePath.empty()) SaveComfortSettings(w.filePath, next);
    OnChanged.Raise();
}

bool ComfortFeature::Fullscreen() {
    return Slot(GetScene()).fullscreen;
}

void ComfortFeature::SetFullscreen(bool on) {
    World& w = Slot(GetScene());
    // Setting the same state again raises nothing, so a listener may report the state back without
    // a loop.
    if (w.fullscreen == on) return;
    w.fullscreen = on;
    OnChanged.Raise();
}

}  // namespace game
