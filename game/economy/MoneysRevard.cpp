/*
 * Pays the player once for each level end, in full for a win and half for a loss. The first of the
 * two death events to arrive claims the level's end through levelEnd, and revardPaid stops a
 * repeat of the same event from paying again. OnLevelLoadedAndInit clears both, so it has to be
 * raised between levels or the next one pays nothing.
 */
#include "game/economy/MoneysRevard.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/battle/EnemyFeature.h"
#include "game/economy/Wallet.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharactersFeature.h"

namespace game {

void MoneysRevard::OnCreated() {
    engine::Scene& scene = GetScene();
    _enemyFeature = scene.FindObjectOfType<EnemyFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _characterFeature = scene.FindObjectOfType<CharactersFeature>();
}

void MoneysRevard::OnEnabled() {
    if (EnemyFeature* enemies = _enemyFeature.Get())
        subscriptions_.push_back(enemies->AllEnemiesIsDead.Subscribe([this] { AddRevard(); }));
    if (CharactersFeature* characters = _characterFeature.Get())
        subscriptions_.push_back(characters->AllCharactersIsDead.Subscribe([this] { AddLoseRevard(); }));
    if (LevelsFeature* levels = _levelsFeature.Get())
        subscriptions_.push_back(levels->OnLevelLoadedAndInit.Subscribe([this] { ResetLevelEnd(); }));
}

void MoneysRevard::OnDisabled() {
    subscriptions_.clear();
}

int MoneysRevard::GetCurrentReward(bool isLose) {
    const Wallet* w = wallet.Get();
    if (!w) return 0;
    const std::int64_t levelNumber = keys::LevelNumber.Read(GetScene().Store());
    // With baseRevard 50, level number 2 and income level 1 this is 50 * (2 + 1 + 1) = 200, or 100
    // after a loss. The cast makes the product 64-bit, so it does not overflow at int range before
    // the clamp.
    std::int64_t r = static_cast<std::int64_t>(w->baseRevard) * (levelNumber + w->currentIncomeLevel + 1);
    if (isLose) r /= 2;
    return static_cast<int>(std::clamp<std::int64_t>(r, 0, Wallet::kMaxAmount));
}

void MoneysRevard::AddMoney(int levelIndex, bool isLoseRV) {
    // levelIndex serves the log alone; the amount comes from the stored level number.
    engine::log::Warning("Add money from level: " + std::to_string(levelIndex));
    Wallet* w = wallet.Get();
    if (!w) {
        engine::log::Warning("No wallet to pay the level reward into");
        return;
    }
    w->AddMoney(GetCurrentReward(isLoseRV));
    w->RecalculatePrices();
    w->SavePlayer();
}

void MoneysRevard::AddRevard() {
    if (!ClaimLevelEnd(EnumLevelEnd::Win) || revardPaid) return;
    revardPaid = true;
    const LevelsFeature* levels = _levelsFeature.Get();
    AddMoney(levels ? levels->completeLevelsCount : 0, false);
}

void MoneysRevard::AddLoseRevard() {
    if (!ClaimLevelEnd(EnumLevelEnd::Lose) || revardPaid) return;
    revardPaid = true;
    const LevelsFeature* levels = _levelsFeature.Get();
    AddMoney(levels ? levels->completeLevelsCount : 0, true);
}

bool MoneysRevard::ClaimLevelEnd(EnumLevelEnd end) {
    // After a win, a late Lose finds levelEnd at Win and gets false, while a second Win gets true
    // and is left for revardPaid to stop.
    if (levelEnd == EnumLevelEnd::None) levelEnd = end;
    return levelEnd == end;
}

void MoneysRevard::ResetLevelEnd() {
    levelEnd = EnumLevelEnd::None;
    revardPaid = false;
    panelShown = false;
}

}  // namespace game
