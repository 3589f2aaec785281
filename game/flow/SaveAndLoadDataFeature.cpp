/*
 * Moves one record between memory and the scene's key-value store as JSON text. TryLoadData must
 * run before any save, because it sets the flag TrySaveData checks. Pause and quit both end in
 * TrySaveData.
 */
#include "game/flow/SaveAndLoadDataFeature.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/KeyValueStore.h"

namespace game {

void SaveAndLoadDataFeature::TryLoadData() {
    engine::KeyValueStore& store = GetScene().Store();
    // Set before the early returns, so a disabled load or an empty store still permits later
    // saves.
    loadTried = true;
    if (!loadingEnabled || !store.HasKey(playerPrefsKey)) return;
    const std::string text = store.GetString(playerPrefsKey);
    std::string why;
    auto parsed = StoredData::FromJson(text, &why);
    if (!parsed) {
        // Keep the authored record; the text stays in the store until the next save replaces it.
        engine::log::Warning("Stored record under \"" + playerPrefsKey + "\" is unreadable (" + why +
                             "); using the default record");
        return;
    }
    // A record without a version reads as 0, so with the default limit of 1 it is passed over and
    // the authored data stays.
    if (parsed->dataVersion < lastValidDataVersion) return;
    data = *parsed;
    dataLoaded = true;
}

void SaveAndLoadDataFeature::TrySaveData() {
    if (!savingEnabled || !loadTried) return;
    // Raised before the text is built, so values copied in by the listeners are part of this save.
    PrepareDataForSaving.Raise();
    data.dataVersion = dataVersion;
    GetScene().Store().SetString(playerPrefsKey, data.ToJson());
}

void SaveAndLoadDataFeature::OnApplicationPause(bool paused) {
    if (paused && GetScene().IsPhone()) TrySaveData();
}

void SaveAndLoadDataFeature::OnApplicationQuit() {
    TrySaveData();
}

}  // namespace game
