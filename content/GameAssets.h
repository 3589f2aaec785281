#pragma once
// Everything read from assets/ at start-up, checked, as plain structs. Built
// once; scene builders and templates read from it, never from JSON.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "game/flow/GameSettings.h"
#include "game/flow/StoredData.h"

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
};

struct GameAssets {
    std::string root;  // the assets folder
    game::GameSettings gameSettings{};
    SaveDataConfig saveData;
    CharactersConfig characters;
    std::string globalTag = "GlobalManager";
    std::vector<int> defaultCharctersIndex;
    std::vector<LevelAsset> levels;
};

using GameAssetsRef = std::shared_ptr<const GameAssets>;

}  // namespace content
