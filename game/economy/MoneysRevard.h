#pragma once
// Pays the level reward: the full reward when the last enemy is defeated
// (AllEnemiesIsDead), half of it when the whole squad has died
// (AllCharactersIsDead), and saves the wallet at once. The shop's texts are
// not refreshed here; the next level load does.
//
// Reward: baseRevard x ("levelNumber" + income level + 1), computed in 64
// bits and clamped to [0, 2147483647]; the lose reward is half of it,
// rounded toward zero. "levelNumber" is read when paying, so a level pays
// for the number of levels won before it. Money saturates at the top.
//
// One end per level: the first end event decides between a win and a loss
// (levelEnd); a reward is paid at most once and one panel is opened at most
// once (the panels read the same guard). The guard is cleared when the next
// level has been loaded (OnLevelLoadedAndInit); a lost level reloads the
// whole scene, which starts it anew.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/economy/EnumLevelEnd.h"

namespace game {

class Wallet;
class EnemyFeature;
class LevelsFeature;
class CharactersFeature;

class MoneysRevard : public engine::Component {
public:
    engine::Weak<Wallet> wallet;
    engine::Weak<EnemyFeature> _enemyFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<CharactersFeature> _characterFeature;

    int GetCurrentReward(bool isLose);
    void AddMoney(int levelIndex, bool isLoseRV);
    void AddRevard();
    void AddLoseRevard();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // The end of the current level, shared with the panels.
    EnumLevelEnd levelEnd = EnumLevelEnd::None;
    bool revardPaid = false;
    bool panelShown = false;
    // True when `end` is how this level ends: it is the first end claimed,
    // or the same one again.
    bool ClaimLevelEnd(EnumLevelEnd end);
    void ResetLevelEnd();

private:
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
