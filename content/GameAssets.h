#pragma once
// Everything read from assets/ at start-up, checked, as plain structs. Built
// once; scene builders and templates read from it, never from JSON.
#include <memory>
#include <string>
#include <vector>

#include "content/AudioAssets.h"
#include "content/EffectTemplates.h"
#include "content/IntegrationLoader.h"
#include "content/LevelTemplateBuilder.h"
#include "content/SceneLayout.h"
#include "content/TutorialLayout.h"
#include "content/WalletConfig.h"
#include "content/WeaponLoader.h"
#include "engine/core/Template.h"
#include "game/flow/GameSettings.h"
#include "game/flow/StoredData.h"
#include "game/integration/AdsSettings.h"
#include "game/squad/CharactersBodiesSettings.h"

namespace content {

struct SaveDataConfig {
    float dataVersion = 1.f;
    float lastValidDataVersion = 1.f;
    bool loadingEnabled = true;
    bool savingEnabled = true;
    game::StoredData data;
};

struct CharactersConfig {
    int savedTier = 1;
    float spawnZoneRadius = 0.f;
    int charactersCountToSpawnAtStart = 0;
    int charactersWeaponForce = 1;
};

struct LevelAsset {
    std::string name;  // file stem under assets/levels/
    engine::TemplateRef prefab;
    LevelSummary summary;
};

struct GameAssets {
    std::string root;  // the assets folder
    game::GameSettings gameSettings{};
    SaveDataConfig saveData;
    CharactersConfig characters;
    std::string globalTag = "GlobalManager";
    std::vector<int> defaultCharctersIndex;
    std::vector<LevelAsset> levels;

    // Templates and settings from the content files (see each loader's
    // header for its file's schema). Every template builds a fresh tree.
    game::CharactersBodiesSettings charactersBodiesSettings;  // bodies.json, by tier
    WeaponTable weapons;                                      // weapons.json
    EquipmentTable equipment;                                 // equipment.json
    LevelCatalogue catalogue;                           // enemies.json, traps.json, bonuses.json, props.json
    std::vector<game::EffectSettings> effectsSettings;  // effects.json, Poof..Soul
    engine::TemplateRef trailPrefab;                    // effects.json "trail"
    SceneLayout scene;                                  // scene.json

    // The remote settings and their editor values (integration.json).
    IntegrationConfig integration;
    // The shop and the rewards (game.json "wallet").
    WalletConfig wallet;
    AudioAssets audio;        // audio.json: clips rendered from their recipes, settings, pools
    TutorialLayout tutorial;  // tutorial.json

    // The ad network, the ads client's development values, the store page
    // and the level counting (ads.json).
    game::AdsSettings ads;
};

using GameAssetsRef = std::shared_ptr<const GameAssets>;

}  // namespace content
