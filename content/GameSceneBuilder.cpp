#include "content/GameSceneBuilder.h"

#include "engine/core/Scene.h"
#include "game/flow/GlobalGameObject.h"
#include "game/flow/GlobalManagementFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/SaveAndLoadDataFeature.h"
#include "game/flow/_GameSettings.h"
#include "game/squad/CharactersFeature.h"

namespace content {

namespace {
void BuildGlobalObjects(engine::Scene& scene, const GameAssets& assets) {
    engine::Object& global = scene.CreateObject("GlobalManager");
    global.SetTag(assets.globalTag);
    // The guard comes first: a copy from a later load destroys itself before
    // its features could reach their first frame.
    global.AddComponent<game::GlobalGameObject>();
    auto& data = global.AddComponent<game::SaveAndLoadDataFeature>();
    data.dataVersion = assets.saveData.dataVersion;
    data.lastValidDataVersion = assets.saveData.lastValidDataVersion;
    data.loadingEnabled = assets.saveData.loadingEnabled;
    data.savingEnabled = assets.saveData.savingEnabled;
    data.data = assets.saveData.data;
    global.AddComponent<game::GlobalManagementFeature>();
}

void BuildLevelFlow(engine::Scene& scene, const GameAssets& assets) {
    engine::Object& settings = scene.CreateObject("GameSettings");
    settings.AddComponent<game::_GameSettings>(assets.gameSettings);

    engine::Object& squadTarget = scene.CreateObject("SquadTarget");

    engine::Object& characters = scene.CreateObject("Characters");
    auto& squad = characters.AddComponent<game::CharactersFeature>();
    squad.savedTier = assets.characters.savedTier;
    squad.spawnZoneRadius = assets.characters.spawnZoneRadius;
    squad.charactersCountToSpawnAtStart = assets.characters.charactersCountToSpawnAtStart;
    squad.charactersWeaponForce = assets.characters.charactersWeaponForce;
    squad.squadTarget = &squadTarget;

    engine::Object& levels = scene.CreateObject("Levels");
    auto& flow = levels.AddComponent<game::LevelsFeature>();
    *flow.defaultCharctersIndex = assets.defaultCharctersIndex;
    for (const auto& level : assets.levels) flow.levelsPrefabs.push_back(level.prefab);
}
}  // namespace

void BuildGameScene(engine::Scene& scene, const GameAssets& assets) {
    scene.BeginBuild();
    BuildGlobalObjects(scene, assets);
    BuildLevelFlow(scene, assets);
    scene.EndBuild();
}

}  // namespace content
