#pragma once
// The enemies' side of the fight, the twin of CharactersFightLogic, once per
// frame after all updates while isAttackActive (from every
// EnemyFeature.OnEnemyAttack until OnLevelComplete, "AttackDisable").
//
// How it differs from the squad's side:
//  - the pass walks EnemyFeature.enemies (count read again before each
//    enemy) and leaves the bodies' velocity alone;
//  - a melee enemy first heads for positionsQueue[i] - (0, 0, 2): within
//    half of attackLogicChangeDistance it stands (flag set, "IsRunning"
//    off, kinematic) without a step, otherwise it walks;
//  - targets are roster units with health above 0; when none is left the
//    side stops (isAttackActive false) but the pass in progress finishes;
//  - it turns toward the real target at its own height; its shots hit for
//    the plain weapon damage, draw the trail to the unit's position, and
//    the routine clears isFire at the hit and ends one frame later.
//
// Edge policy, as on the squad's side: a melee enemy with list index 24 or
// more counts as in place; routines hold weak handles, and a shooter or
// target gone during the wait is a miss.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace game {

class CharactersFeature;
class CharacterRefs;
class EnemyFeature;
class EnemyRefs;
class FightFeature;
class LevelsFeature;

class EnemyLogic : public engine::Component {
public:
    static constexpr float kMeleePlaceOffset = 2.f;  // along -z from the grid point

    engine::Weak<EnemyFeature> _enemyFeature;
    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<FightFeature> _fightFeature;  // the look's hooks only
    bool isAttackActive = false;

    void StartAttack();
    void AttackDisable();
    void FightLogic();
    bool IsNeedMeleeDistance(const EnemyRefs& enemy) const;
    void MoveToStartPosition(EnemyRefs& enemy, int index);
    void AttackCharacter(EnemyRefs& enemy);
    CharacterRefs* GetNearestCharacter(const EnemyRefs& enemy) const;
    bool IsCorrectToAttackDistance(const EnemyRefs& enemy) const;
    void MoveToPosition(EnemyRefs& enemy, const engine::Vec3& targetPosition);
    void Attack(EnemyRefs& enemy);
    void LookToTarget(EnemyRefs& enemy);
    void InitBulletTrail(EnemyRefs& enemy);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

private:
    engine::Routine PereodicFire(engine::Weak<EnemyRefs> enemy);
    void Walk(EnemyRefs& enemy, const engine::Vec3& targetPosition);

    engine::Subscription onAttack_;
    engine::Subscription onComplete_;
};

}  // namespace game
