#include "game/flow/LevelsFeature.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/SaveAndLoadDataFeature.h"
#include "game/squad/CharactersFeature.h"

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
        const int wrapped = ((completeLevelsCount % count) + count) % count;
        engine::log::Warning("Stored level index " + std::to_string(completeLevelsCount) +
                             " is outside the " + std::to_string(count) +
                             " level templates; playing template " + std::to_string(wrapped));
        completeLevelsCount = wrapped;
    }

    const int power = keys::CurrentPowerLevel.Read(store);
    if (power >= 1) {
        if (auto* characters = _characters.Get()) characters->charactersWeaponForce = power;
    }
    engine::log::Warning("CompleteLevelsCount= " + std::to_string(completeLevelsCount));

    savedCharactersIndex = std::make_shared<std::vector<int>>();
    if (keys::GameSaved.Read(store) < 0) {
        const int n = keys::CharactersCount.Read(store);
        for (int i = 0; i < n; ++i) savedCharactersIndex->push_back(keys::CharactersIndex.Read(store, i));
    } else {
        savedCharactersIndex = defaultCharctersIndex;
    }

    if (!levelsPrefabs.empty() && OnLoadLevel.HasSubscribers())
        OnLoadLevel.Raise(levelsPrefabs[static_cast<std::size_t>(completeLevelsCount)], completeLevelsCount);
}

void LevelsFeature::LoadLevel() {
    LoadData();
    ChangeState(EnumLevelState::Lobby);
}

void LevelsFeature::ChangeState(EnumLevelState newState) {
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
