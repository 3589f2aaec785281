#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Template.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"
#include "game/flow/LevelRefs.h"

namespace engine {
class KeyValueStore;
class UIText;
}  // namespace engine

namespace game {

class SaveAndLoadDataFeature;
class CharactersFeature;

// The spine of the game: the level state, the level templates, the current
// level's references, the squad to spawn and the level events.
//
// When created it decides between a fresh launch and a reload after a loss;
// on its first frame it reads the stored progress, asks for the level to be
// loaded (OnLoadLevel) and announces Lobby.
class LevelsFeature : public engine::Component {
public:
    engine::Weak<SaveAndLoadDataFeature> _saveAndLoadData;
    engine::Weak<CharactersFeature> _characters;
    engine::Event<EnumLevelState> OnStateChanged;
    engine::Event<const engine::TemplateRef&, int> OnLoadLevel;
    engine::Event<> OnLevelLoadedAndInit;
    engine::Event<> OnLevelComplete;
    engine::Event<> OnLevelFailed;
    engine::Event<> OnSaved;
    engine::Weak<engine::UIText> levelTxt;
    std::vector<engine::TemplateRef> levelsPrefabs;
    engine::Weak<LevelRefs> currentLevel;
    // The editor's default squad. savedCharactersIndex may be this very list.
    std::shared_ptr<std::vector<int>> defaultCharctersIndex = std::make_shared<std::vector<int>>();
    std::shared_ptr<std::vector<int>> savedCharactersIndex = std::make_shared<std::vector<int>>();
    EnumLevelState state = EnumLevelState::None;
    int completeLevelsCount = 0;
    std::vector<std::vector<engine::Vec3>> positionsMatrix;
    std::vector<engine::Vec3> positionsQueue;

    void NewSession();
    void LoadData();
    void LoadLevel();
    // Sets the state and always raises OnStateChanged, also for the same state.
    void ChangeState(EnumLevelState newState);
    void SaveData();
    void RestartScene();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

private:
    // The squad a win saved: at most kMostSavedUnits entries, each a tier.
    std::shared_ptr<std::vector<int>> ReadSavedSquad(engine::KeyValueStore& store);
    engine::Subscription saveSubscription_;
};

}  // namespace game
