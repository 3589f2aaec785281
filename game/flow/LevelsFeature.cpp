/*
 * Turns stored progress into a load request and a squad, and announces state changes. LoadLevel
 * runs on the first frame and again after a win, reading the store anew each time: level index,
 * weapon force, squad, and only then OnLoadLevel, because the loader takes the squad from
 * savedCharactersIndex. The level index is also copied into the save record whenever
 * PrepareDataForSaving is raised.
 */
#include "game/flow/LevelsFeature.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/SaveAndLoadDataFeature.h"
#include "game/squad/CharactersFeature.h"
#include "game/squad/EnumCharacterType.h"
#include "game/squad/SquadLimits.h"

namespace game {

void LevelsFeature::OnCreated() {
    _saveAndLoadData = GetScene().FindObjectOfType<SaveAndLoadDataFeature>();
    _characters = GetScene().FindObjectOfType<CharactersFeature>();
    NewSession();
}

void LevelsFeature::OnEnabled() {
    if (auto* data = _saveAndLoadData.Get())
        saveSubscription_ = data->PrepareDataForSaving.Subscribe([this] { SaveData(); });
}

void LevelsFeature::OnDisabled() {
    saveSubscription_.Reset();
}

void LevelsFeature::OnFirstFrame() {
    LoadLevel();
}

// A lost level leaves Reload at -1 before loading the scene again. Finding it means the session
// goes on and LevelCount is kept; the marker is set back to 0 so that the next launch counts as
// new and restarts LevelCount from 0.
void LevelsFeature::NewSession() {
    engine::KeyValueStore& store = GetScene().Store();
    if (keys::Reload.Read(store) == -1) {
        keys::Reload.Write(store, 0);
        return;
    }
    keys::LevelCount.Write(store, 0);
}

void LevelsFeature::LoadData() {
    engine::KeyValueStore& store = GetScene().Store();
    completeLevelsCount = keys::CompleteLevels.Read(store);

    // A stored index outside the template list (a shorter list after an
    // update, or the developer key) wraps around the list, so the player
    // keeps cycling through real levels instead of being sent back to 0.
    const int count = static_cast<int>(levelsPrefabs.size());
    if (count > 0 && (completeLevelsCount < 0 || completeLevelsCount >= count)) {
        // The remainder of a negative number is negative in C++, hence the added count: with 5
        // templates, 7 gives 2, and -1 gives -1 + 5 = 4.
        const int wrapped = ((completeLevelsCount % count) + count) % count;
        engine::log::Warning("Stored level index " + std::to_string(completeLevelsCount) +
                             " is outside the " + std::to_string(count) +
                             " level templates; playing template " + std::to_string(wrapped));
        completeLevelsCount = wrapped;
    }

    const int power = keys::CurrentPowerLevel.Read(store);
    // At power level 0 the weapon force already set on the squad stays as it is.
    if (power >= 1) {
        if (auto* characters = _characters.Get()) characters->charactersWeaponForce = power;
    }
    engine::log::Warning("CompleteLevelsCount= " + std::to_string(completeLevelsCount));

    // A win writes GameSaved as -1, so a negative value means a saved squad exists. Otherwise the
    // pointer to the default list is shared, not copied: changing savedCharactersIndex in place
    // would change the default squad too.
    savedCharactersIndex = keys::GameSaved.Read(store) < 0 ? ReadSavedSquad(store) : defaultCharctersIndex;

    if (!levelsPrefabs.empty() && OnLoadLevel.HasSubscribers())
        OnLoadLevel.Raise(levelsPrefabs[static_cast<std::size_t>(completeLevelsCount)], completeLevelsCount);
}

std::shared_ptr<std::vector<int>> LevelsFeature::ReadSavedSquad(engine::KeyValueStore& store) {
    // A count beyond what a win can save is damage or a hand edit: the read
    // stays bounded whatever the store says.
    const int stored = keys::CharactersCount.Read(store);
    const int count = std::clamp(stored, 0, kMostSavedUnits);
    if (stored > count)
        engine::log::Warning(
            "Stored squad count \"" + std::string(keys::CharactersCount.name) +
            "\" = " + std::to_string(stored) + " is more than the " + std::to_string(kMostSavedUnits) +
            " units a squad can bring back (" + std::to_string(kBoardCells) + " on the board, " +
            std::to_string(kMostBonusUnitsPerLevel) + " from a level's bonuses); reading the first " +
            std::to_string(count) + " entries and ignoring the rest");
    else if (stored < 0)
        engine::log::Warning("Stored squad count \"" + std::string(keys::CharactersCount.name) +
                             "\" = " + std::to_string(stored) + " is negative; the saved squad is empty");
    // A new list is built for each read, so a holder of the previous one keeps it unchanged.
    auto squad = std::make_shared<std::vector<int>>();
    squad->reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        int tier = keys::CharactersIndex.Read(store, i);
        if (!IsValidTier(tier)) {
            engine::log::Warning("Stored squad entry \"" + keys::CharactersIndex.Key(i) +
                                 "\" = " + std::to_string(tier) + " is not a unit tier (0 to " +
                                 std::to_string(kTierCount - 1) + "); read as 0");
            // A bad entry becomes tier 0 instead of being skipped, so the squad keeps its stored
            // size.
            tier = 0;
        }
        squad->push_back(tier);
    }
    return squad;
}

void LevelsFeature::LoadLevel() {
    LoadData();
    ChangeState(EnumLevelState::Lobby);
}

void LevelsFeature::ChangeState(EnumLevelState newState) {
    // Set before the event, so a handler that reads state sees the new value.
    state = newState;
    OnStateChanged.Raise(newState);
}

void LevelsFeature::SaveData() {
    if (auto* data = _saveAndLoadData.Get()) data->data.completeLevelsCount = completeLevelsCount;
}

void LevelsFeature::RestartScene() {
    GetScene().ReloadActiveScene();
}

}  // namespace game
