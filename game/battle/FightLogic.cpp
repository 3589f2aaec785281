/*
 * Passes one fight start on to the level, the enemies and the squad. The features are found at
 * creation, and the subscription lasts from enable to disable. A missing feature skips its own
 * step and leaves the others running.
 */
#include "game/battle/FightLogic.h"

#include "engine/core/Scene.h"
#include "game/battle/EnemyFeature.h"
#include "game/battle/FightFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/squad/CharactersFeature.h"

namespace game {

void FightLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _fightFeature = scene.FindObjectOfType<FightFeature>();
    _enemyFeature = scene.FindObjectOfType<EnemyFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
}

void FightLogic::OnEnabled() {
    if (auto* fight = _fightFeature.Get())
        onFight_ = fight->OnFightBeginned.Subscribe([this] { FightBeggined(); });
}

void FightLogic::OnDisabled() {
    onFight_.Reset();
}

void FightLogic::FightBeggined() {
    // The state is changed first, so listeners of the two raises below react with the level
    // already told to enter Fight.
    if (auto* levels = _levelsFeature.Get()) levels->ChangeState(EnumLevelState::Fight);
    if (auto* enemies = _enemyFeature.Get()) enemies->OnEnemyAttack.Raise();
    if (auto* characters = _charactersFeature.Get()) characters->OnFightBeginned.Raise();
}

}  // namespace game
