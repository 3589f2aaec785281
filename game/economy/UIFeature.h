#pragma once
// The win and lose panels. The win panel opens when the last defeated enemy
// has been removed (AllEnemiesIsDestroyed), the lose panel when the squad
// has been wiped out (AllCharactersIsDead); each shows the level's reward
// (the full one, or half of it) and opening one closes the other first.
// Both close when the next level has been loaded and when the state becomes
// Lobby. The panels' own controls end the level (scene content).
//
// One panel per level: the first end event of the level decides (the guard
// on MoneysRevard, shared with the reward); a second end event opens
// nothing. Opening a panel asks the ads controller, when there is
// one, for an interstitial ad.
//
// Sits on an object that stays active: the panels it hides are apart.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace engine {
class UIText;
}

namespace game {

class EnemyFeature;
class LevelsFeature;
class CharactersFeature;
class MoneysRevard;

class UIFeature : public engine::Component {
public:
    engine::Weak<engine::Object> winPanel;
    engine::Weak<engine::Object> losePanel;
    engine::Weak<engine::UIText> rewardCountText;
    engine::Weak<engine::UIText> rewardCountTextInFailed;
    engine::Weak<EnemyFeature> _enemyFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<MoneysRevard> _moneysRevard;

    void OpenWinPanel();
    void OpenLosePanel();
    void CloseAllPanels();
    void StateChanged(EnumLevelState state);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // False when this level has already ended otherwise, or shown its panel.
    bool ClaimPanel(bool lose);
    void ShowInterstitial();

    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
