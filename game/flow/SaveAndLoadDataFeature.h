#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/flow/StoredData.h"

namespace game {

// Owns the StoredData record: reads it once at start-up and writes it back as
// one JSON text when the application is paused on a phone or quits. Before
// each write PrepareDataForSaving lets the owners of the values copy them in.
// A record that was never read is not written: a quit before the first frame
// would otherwise replace the stored record with the authored defaults.
class SaveAndLoadDataFeature : public engine::Component {
public:
    engine::Event<> PrepareDataForSaving;
    float dataVersion = 1.f;
    float lastValidDataVersion = 1.f;
    bool loadingEnabled = true;
    bool savingEnabled = true;
    StoredData data;
    bool dataLoaded = false;
    bool loadTried = false;
    std::string playerPrefsKey = "StoredData";

    void TryLoadData();
    void TrySaveData();

    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
};

}  // namespace game
