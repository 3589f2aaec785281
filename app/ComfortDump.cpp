/*
 * Writes the version and the "comfort" object of the state snapshot: the settings, the fullscreen
 * flag kept beside them, and whether the options page is open.
 */
#include "app/StateDump.h"
#include "app/Version.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/comfort/ComfortFeature.h"

namespace app {

void DumpComfort(engine::Scene& scene, Json& j) {
    j["version"] = kVersion;
    const game::ComfortFeature::World& w = game::ComfortFeature::Slot(scene);
    const game::ComfortSettings& s = w.settings;
    Json c;
    c["tapToRun"] = s.tapToRun;
    c["largerText"] = s.largerText;
    c["reducedMotion"] = s.reducedMotion;
    c["highContrast"] = s.highContrast;
    c["frameCap"] = s.frameCap;
    c["fullscreen"] = w.fullscreen;
    const engine::Object* card = scene.FindObject("OptionsPage", true);
    // False both when the page does not exist and when it is inactive.
    c["optionsOpen"] = card && card->ActiveInHierarchy();
    j["comfort"] = c;
}

}  // namespace app
