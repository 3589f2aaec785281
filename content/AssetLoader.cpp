/*
 * Builds the complete GameAssets from the files under root. LoadGameAssets first reads sections of
 * game.json through the small Read functions, then calls the content loaders, handing tables that
 * are already filled to the loaders that need them, and last builds the levels against the
 * finished catalogue. One JsonReader over game.json stays open throughout and is closed at the
 * very end, because the level section is taken from it after the other files. A failed check
 * throws, so the caller never receives half-filled assets.
 */
#include "content/AssetLoader.h"

#include <filesystem>

#include "content/AdsLoader.h"
#include "content/AudioAssets.h"
#include "content/BonusTemplates.h"
#include "content/EffectTemplates.h"
#include "content/EnemyTemplates.h"
#include "content/IntegrationLoader.h"
#include "content/JsonReader.h"
#include "content/LevelTemplateBuilder.h"
#include "content/PropTemplates.h"
#include "content/SceneLayout.h"
#include "content/SkeletonLoader.h"
#include "content/TrapTemplates.h"
#include "content/UnitTemplates.h"
#include "content/WalletConfig.h"
#include "content/WeaponLoader.h"
#include "game/squad/EnumCharacterType.h"
#include "game/squad/SquadLimits.h"

namespace content {

namespace {
game::GameSettings ReadGameSettings(JsonReader r) {
    // The braces value-initialise the struct, so a member that is not read below is not left
    // indeterminate.
    game::GameSettings s{};
    s.charactersSpeed = r.Float("charactersSpeed", 0.f, 100.f);
    s.distanceToGather = r.Float("distanceToGather", 0.f, 1000.f);
    s.charactersSlideSensitivity = r.Float("charactersSlideSensitivity", 0.f, 1000.f);
    s.characterMovingSmooth = r.Float("characterMovingSmooth", 0.f, 1000.f);
    s.charactersLookAtLerpCoeff = r.Float("charactersLookAtLerpCoeff", 0.f, 1000.f);
    s.attackLogicChangeDistance = r.Float("attackLogicChangeDistance", 0.f, 100.f);
    s.squadLookForwardOffset = r.Float("squadLookForwardOffset", -1000.f, 1000.f);
    s.squadCenterBounds = r.Vec2("squadCenterBounds");
    // Here x is the lower and y the upper bound, not a position. {-2, 2} and {0, 0} pass, {2, -2}
    // fails.
    if (s.squadCenterBounds.x > s.squadCenterBounds.y)
        r.Fail("squadCenterBounds", Json::array({s.squadCenterBounds.x, s.squadCenterBounds.y}),
               "lowest x is above highest x");
    r.Done();
    return s;
}

SaveDataConfig ReadSaveData(JsonReader r) {
    SaveDataConfig c;
    c.dataVersion = r.Float("dataVersion", 0.f, 1e6f);
    c.lastValidDataVersion = r.Float("lastValidDataVersion", 0.f, 1e6f);
    c.loadingEnabled = r.Bool("loadingEnabled");
    c.savingEnabled = r.Bool("savingEnabled");
    // The nested entry name extends the parent's, so an error in this block is reported under
    // "saveAndLoadData.data".
    JsonReader d(r.Object("data"), r.File(), r.Entry() + ".data");
    // Falls back on the version read above, so c.dataVersion has to be read first. With 3 there
    // and none under "data", both become 3.
    c.data.dataVersion = d.OptFloat("dataVersion", 0.f, 1e6f).value_or(c.dataVersion);
    c.data.trackVolumeInPercent = d.Float("trackVolumeInPercent", 0.f, 100.f);
    c.data.soundsVolumeInPercent = d.Float("soundsVolumeInPercent", 0.f, 100.f);
    c.data.completeLevelsCount = d.OptInt("completeLevelsCount", 0).value_or(0);
    d.Done();
    r.Done();
    return c;
}

CharactersConfig ReadCharacters(JsonReader r) {
    CharactersConfig c;
    // The upper limit is one past the tier count, while defaultCharctersIndex in LoadGameAssets is
    // zero-based and ends at kTierCount - 1. The two ranges are not interchangeable.
    c.savedTier = r.Int("savedTier", 1, game::kTierCount + 1);
    c.spawnZoneRadius = r.OptFloat("spawnZoneRadius", 0.f, 1000.f).value_or(0.f);
    c.charactersCountToSpawnAtStart = r.OptInt("charactersCountToSpawnAtStart", 0, 1000).value_or(0);
    c.charactersWeaponForce = r.OptInt("charactersWeaponForce", 1, 1000).value_or(1);
    r.Done();
    return c;
}
}  // namespace

GameAssetsRef LoadGameAssets(const std::string& root) {
    auto assets = std::make_shared<GameAssets>();
    assets->root = root;
    const std::string file = "game.json";
    const Json doc = LoadJsonFile((std::filesystem::path(root) / file).string(), file);
    JsonReader top(doc, file, "game");
    assets->gameSettings = ReadGameSettings(JsonReader(top.Object("gameSettings"), file, "gameSettings"));
    assets->saveData = ReadSaveData(JsonReader(top.Object("saveAndLoadData"), file, "saveAndLoadData"));
    assets->characters = ReadCharacters(JsonReader(top.Object("characters"), file, "characters"));
    assets->globalTag = top.OptString("globalTag").value_or("GlobalManager");
    // Gets the top reader itself and not a section, so it has to run before top.Done().
    assets->wallet = ReadWalletConfig(top);

    // The content files, in dependency order: what a file names is loaded
    // before it.
    const SkeletonTable skeletons = LoadSkeletons(root);
    assets->weapons = LoadWeapons(root);
    assets->equipment = LoadEquipment(root);
    // The skeleton table is a local that only this loader and the enemy loader receive; it is not
    // kept in the assets.
    assets->charactersBodiesSettings = LoadUnitBodies(root, skeletons, assets->weapons, assets->equipment);
    assets->catalogue.enemies = LoadEnemies(root, skeletons, assets->weapons);
    assets->catalogue.traps = LoadTraps(root);
    assets->catalogue.bonuses = LoadBonuses(root);
    assets->catalogue.props = LoadProps(root);
    {
        EffectTables effects = LoadEffects(root);
        assets->effectsSettings = std::move(effects.effectsSettings);
        assets->trailPrefab = std::move(effects.trailPrefab);
    }
    assets->scene = LoadSceneLayout(root);
    assets->integration = LoadIntegration(root);
    assets->audio = LoadAudio(root);
    assets->tutorial = LoadTutorialLayout(root);
    assets->ads = LoadAds(root);

    {
        JsonReader levels(top.Object("levels"), file, "levels");
        assets->defaultCharctersIndex = levels.IntArray("defaultCharctersIndex", 0, game::kTierCount - 1);
        // A full board passes and an empty list is allowed. The message spells out the 9, so it
        // has to change together with kBoardCells.
        if (assets->defaultCharctersIndex.size() > game::kBoardCells)
            levels.Fail("defaultCharctersIndex", Json(assets->defaultCharctersIndex),
                        "more units than the 9 board cells");
        const auto names = levels.StringArray("levelsPrefabs");
        if (names.empty()) levels.Fail("levelsPrefabs", Json::array(), "the game needs at least one level");
        // The names have been copied out, so the section can be closed before the level files are
        // opened.
        levels.Done();
        for (const auto& name : names) {
            const std::string levelFile = "levels/" + name + ".json";
            const auto path = std::filesystem::path(root) / levelFile;
            // Tested here so that the error points at the name in the game.json list. A name
            // "Level7" stands for levels/Level7.json.
            if (!std::filesystem::exists(path))
                throw AssetError(file, "levels", "levelsPrefabs", Json(name).dump(),
                                 "no level template " + levelFile);
            LevelAsset level{name, nullptr, {}};
            // The template comes back as the result and the summary through the pointer, so the
            // level must exist before the call. Enemies, traps, bonuses and props must be in the
            // catalogue by now.
            level.prefab =
                LoadLevelTemplate(path.string(), levelFile, name, assets->catalogue, &level.summary);
            // Levels keep the order of levelsPrefabs, and a name listed twice gives two levels.
            assets->levels.push_back(std::move(level));
        }
    }
    top.Done();
    return assets;
}

}  // namespace content
