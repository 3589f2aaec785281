#pragma once
// The squad's side of the fight, once per frame after all updates while
// isAttackActive (from CharactersFeature.OnFightBeginned until
// OnLevelComplete).
//
// The pass walks the roster by index, reading its count again before each
// unit (deaths remove units during the frame's routines, never during the
// pass). A melee unit first walks to grid point i (its roster index) and
// takes up the fight once within attackLogicChangeDistance of it; every
// unit then takes the nearest undefeated enemy (strictly nearer wins, so ties
// go to the earlier enemy), walks into its weapon's reach and attacks: one
// PereodicFire at a time, damage fixed at its start (weapon damage +
// (charactersWeaponForce - 1) x 0.05), the roll 0..100 inclusive drawn
// after the wait, the hit going to the target the unit has then. When no
// enemy is left each unit dances once; the first one switches the state to
// FinalDance.
//
// Edge policy:
//  - a melee unit with roster index 24 or more has no grid point: it counts
//    as in place and goes straight to its target;
//  - routines hold weak handles: a shooter gone during the wait ends the
//    routine; a target gone (or none) makes the shot a miss ("Lose fire!").
//  - units face the negated target point (-x, -own y, -z) as the rules say;
//    the body template is turned 180 degrees so that reads as facing the
//    fight, and the fight's look turns the aim to the real target.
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

class CharactersFightLogic : public engine::Component {
public:
    static constexpr int kTurnFaceSteps = 20;
    static constexpr float kDanceYaw = 180.f;
    static constexpr float kBikeDanceStep = 0.7f;

    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<EnemyFeature> _enemyFeature;
    engine::Weak<FightFeature> _fightFeature;  // the look's hooks only
    bool isAttackActive = false;

    void StartAttack();
    void AttackDisable();
    void FightLogic();
    bool IsNeedMeleeDistance(const CharacterRefs& character) const;
    void MoveToPosition(CharacterRefs& character, const engine::Vec3& targetPosition);
    void AttackCharacter(CharacterRefs& character);
    EnemyRefs* GetNearestCharacter(const CharacterRefs& character) const;
    bool IsAllArested() const;
    void GetCharacterDance(CharacterRefs& character);
    bool IsCorrectToAttackDistance(const CharacterRefs& character) const;
    void Attack(CharacterRefs& character);
    void LookToTarget(CharacterRefs& character);
    void InitBulletTrail(CharacterRefs& character);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateUpdate() override;

private:
    engine::Routine PereodicFire(engine::Weak<CharacterRefs> character);
    engine::Routine TurnFaceCoroutine(engine::Weak<engine::Object> unit);
    void Face(CharacterRefs& character, const engine::Vec3& targetPosition);
    void LeaveBike(CharacterRefs& character);

    engine::Subscription onFight_;
    engine::Subscription onComplete_;
};

}  // namespace game
