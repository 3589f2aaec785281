#include "content/GameSceneBuilder.h"

#include "content/AudioSceneBuilder.h"
#include "content/BattleLogicBuilder.h"
#include "content/BoardLogicBuilder.h"
#include "content/BoardLooksBuilder.h"
#include "content/ComfortSceneBuilder.h"
#include "content/IntegrationBuilder.h"
#include "content/PresentationRigBuilder.h"
#include "content/RunSceneBuilder.h"
#include "content/ServicesSceneBuilder.h"
#include "content/ShopSceneBuilder.h"
#include "content/TrapsLogicBuilder.h"
#include "content/TutorialBuilder.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/battle/EnemyFeature.h"
#include "game/board/FieldCellRefs.h"
#include "game/board/MergeFeature.h"
#include "game/board/MergeFieldRefs.h"
#include "game/economy/Buttons.h"
#include "game/flow/GlobalGameObject.h"
#include "game/flow/GlobalManagementFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/LevelsManagerLogic.h"
#include "game/flow/SaveAndLoadDataFeature.h"
#include "game/flow/_GameSettings.h"
#include "game/presentation/EffectsFeature.h"
#include "game/presentation/VibrationsFeature.h"
#include "game/presentation/VibrationsLogic.h"
#include "game/squad/CharactersFeature.h"
#include "game/squad/SpawnCharactersLogic.h"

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
    BuildAudioGlobal(global, assets);
}

void BuildLevelFlow(engine::Scene& scene, const GameAssets& assets, engine::UIText* levelText) {
    engine::Object& settings = scene.CreateObject("GameSettings");
    settings.AddComponent<game::_GameSettings>(assets.gameSettings);

    engine::Object& squadTarget = scene.CreateObject("SquadTarget");
    squadTarget.SetPosition(assets.scene.squadTarget);

    engine::Object& characters = scene.CreateObject("Characters");
    auto& squad = characters.AddComponent<game::CharactersFeature>();
    squad.savedTier = assets.characters.savedTier;
    squad.spawnZoneRadius = assets.characters.spawnZoneRadius;
    squad.charactersCountToSpawnAtStart = assets.characters.charactersCountToSpawnAtStart;
    squad.charactersWeaponForce = assets.characters.charactersWeaponForce;
    squad.squadTarget = &squadTarget;
    squad.charactersBodiesSettings = assets.charactersBodiesSettings;
    squad.trailPrefab = assets.trailPrefab;
    characters.AddComponent<game::SpawnCharactersLogic>();

    scene.CreateObject("Shop").AddComponent<game::Buttons>();
    scene.CreateObject("Enemies").AddComponent<game::EnemyFeature>();

    engine::Object& levels = scene.CreateObject("Levels");
    auto& flow = levels.AddComponent<game::LevelsFeature>();
    *flow.defaultCharctersIndex = assets.defaultCharctersIndex;
    for (const auto& level : assets.levels) flow.levelsPrefabs.push_back(level.prefab);
    flow.levelTxt = levelText;
    levels.AddComponent<game::LevelsManagerLogic>();
}

// The widgets the flow writes to: the level text and the haptics switch.
// They carry no layout yet; the renderer places and draws them.
struct Widgets {
    engine::UIText* levelText = nullptr;
    engine::Object* vibrationsBtn = nullptr;
};

Widgets BuildWidgets(engine::Scene& scene) {
    engine::Object& ui = scene.CreateObject("UI");
    ui.SetLayer(engine::PhysicsLayers::NameToLayer("UI"));
    Widgets w;
    // Level text at the top centre, clear of the screen's edge.
    engine::Object& level = ui.AddChild("LevelText");
    auto& levelLayout = level.AddComponent<engine::RectLayout>();
    levelLayout.anchor = {0.5f, 1.f};
    levelLayout.pivot = {0.5f, 1.f};
    levelLayout.offset = {0.f, -70.f};
    levelLayout.size = {360.f, 72.f};
    auto& text = level.AddComponent<engine::UIText>();
    text.fontSize = 58.f;
    w.levelText = &text;
    // The haptics switch: a round button at the top left with a bolt; its
    // colour says on or off.
    engine::Object& btn = ui.AddChild("VibrationsBtn");
    auto& btnLayout = btn.AddComponent<engine::RectLayout>();
    btnLayout.anchor = {0.f, 1.f};
    btnLayout.pivot = {0.f, 1.f};
    btnLayout.offset = {30.f, -60.f};
    btnLayout.size = {92.f, 92.f};
    btn.AddComponent<engine::UIImage>();
    btn.AddComponent<engine::UIButton>();
    engine::Object& icon = btn.AddChild("Icon");
    auto& iconLayout = icon.AddComponent<engine::RectLayout>();
    iconLayout.anchor = btnLayout.anchor;
    iconLayout.pivot = btnLayout.pivot;
    iconLayout.offset = btnLayout.offset + engine::Vec2(18.f, -18.f);
    iconLayout.size = {56.f, 56.f};
    icon.AddComponent<engine::UIImage>().sprite = "bolt";
    w.vibrationsBtn = &btn;
    return w;
}

// Haptics and effects. They live with the scene (not the global object):
// the switch they drive is a scene widget, rebuilt on every load.
void BuildPresentation(engine::Scene& scene, const GameAssets& assets, const Widgets& widgets) {
    engine::Object& haptics = scene.CreateObject("Vibrations");
    haptics.AddComponent<game::VibrationsFeature>().vibrationsBtn = widgets.vibrationsBtn;
    haptics.AddComponent<game::VibrationsLogic>();
    scene.CreateObject("Effects").AddComponent<game::EffectsFeature>().effectsSettings =
        assets.effectsSettings;
}
// The merge board: the holder (where the board's logic will sit, active from
// the start) with its nine cells as direct children in cell-index order, and
// the ground under it. Cells are on the default layer with a thin solid box
// so that the board's ray casts can find them.
void BuildBoard(engine::Scene& scene, const SceneLayout& layout) {
    engine::Object& board = scene.CreateObject("MergeBoard");
    board.SetPosition(layout.boardPosition);
    auto& cells = board.AddComponent<game::MergeFieldRefs>();
    auto& merge = board.AddComponent<game::MergeFeature>();
    merge.mergeFieldRefs = &cells;
    merge.fieldSettings = layout.mergeFieldSettings;
    for (int i = 0; i < SceneLayout::kCells; ++i) {
        engine::Object& cell = board.AddChild("Cell_" + std::to_string(i));
        cell.SetLocalPosition(layout.cellPositions[static_cast<std::size_t>(i)]);
        cell.AddComponent<engine::BoxCollider>(layout.cellSize,
                                               engine::Vec3(0.f, -layout.cellSize.y * 0.5f, 0.f));
        cell.AddComponent<game::FieldCellRefs>().materials = layout.cellLooks;
    }
    // The slab's collider belongs to the board: it goes with the board when
    // the run starts (the level's own ground runs under it). The cells' and
    // the slab's looks stay on as scenery (BuildBoardLooks).
    engine::Object& ground = board.AddChild("BoardGround");
    ground.SetLayer(engine::PhysicsLayers::kGround);
    ground.SetPosition(layout.groundCenter);
    ground.AddComponent<engine::BoxCollider>(layout.groundSize,
                                             engine::Vec3(0.f, -layout.groundSize.y * 0.5f, 0.f));
}

}  // namespace

void BuildGameScene(engine::Scene& scene, const GameAssets& assets, const SceneOptions& options) {
    scene.BeginBuild();
    BuildGlobalObjects(scene, assets);
    const Widgets widgets = BuildWidgets(scene);
    BuildPresentation(scene, assets, widgets);
    BuildLevelFlow(scene, assets, widgets.levelText);
    BuildBoard(scene, assets.scene);
    BuildBoardLooks(scene, assets.scene);
    BuildBoardLogic(scene, {.dragPlaneX = assets.scene.dragPlaneX, .dragPlaneZ = assets.scene.dragPlaneZ});
    if (options.debugTools) BuildBoardDebugTools(scene);
    BuildPresentationRig(scene, assets);
    BuildRunAndBonuses(scene);
    // The tutorial's overlay draws under the shop, the panels and the ads.
    BuildTutorial(scene, assets.tutorial);
    BuildIntegration(scene, assets, options);
    BuildServices(scene, assets, options);
    BuildShopAndPanels(scene, assets);
    BuildBattleLogic(scene);
    BuildTrapsAndRagdolls(scene);
    BuildAudioScene(scene, assets);
    // Share and rate sit in the lobby's settings panel, on its card.
    engine::Object* settings = scene.FindObject("SettingsPanel", true);
    if (engine::Object* card = settings ? settings->FindChild("Card") : nullptr)
        BuildShareAndRate(scene, *card, assets);
    else
        BuildShareAndRate(scene, BuildShareStandIn(scene), assets);
    BuildAdOverlay(scene);
    BuildComfort(scene, options);
    scene.EndBuild();
}

}  // namespace content
