/*
 * Drives the listed enemies through the fight: a melee one walks to its grid place first, then
 * each picks a squad unit, closes in and fires. The per-frame pass decides and moves, while the
 * timing of a shot lives in the PereodicFire routine, which isFire keeps to one at a time per
 * enemy. The two meet in EnemyRefs: the pass writes currentTarget and the routine reads it after
 * its wait. Damage is not applied here but raised through CharactersFeature.OnHit.
 */
#include "game/battle/EnemyLogic.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/BulletTrail.h"
#include "game/battle/EnemyFeature.h"
#include "game/battle/FightFeature.h"
#include "game/battle/FightSteps.h"
#include "game/flow/LevelsFeature.h"
#include "game/squad/CharactersFeature.h"

namespace game {

void EnemyLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _enemyFeature = scene.FindObjectOfType<EnemyFeature>();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _fightFeature = scene.FindObjectOfType<FightFeature>();
}

void EnemyLogic::OnEnabled() {
    if (auto* enemies = _enemyFeature.Get())
        onAttack_ = enemies->OnEnemyAttack.Subscribe([this] { StartAttack(); });
    if (auto* levels = _levelsFeature.Get())
        onComplete_ = levels->OnLevelComplete.Subscribe([this] { AttackDisable(); });
}

void EnemyLogic::OnDisabled() {
    onAttack_.Reset();
    onComplete_.Reset();
}

void EnemyLogic::OnLateUpdate() {
    if (isAttackActive) FightLogic();
}

// A repeated start sets the same flag again and may repeat the warning; targets, places and shots
// under way are not reset.
void EnemyLogic::StartAttack() {
    isAttackActive = true;
    if (!fight::ReadTuning(GetScene()).found)
        engine::log::Warning("No game settings in the scene: fighters stand where they are");
}

void EnemyLogic::AttackDisable() {
    engine::log::Warning("AttackDisable");
    isAttackActive = false;
}

void EnemyLogic::FightLogic() {
    EnemyFeature* feature = _enemyFeature.Get();
    if (!feature || !feature->enemies) return;
    // The copied shared pointer keeps this list object alive through the pass even if the feature
    // is given another one; removals still show, since the object is the same.
    const EnemyListRef list = feature->enemies;
    // The index also picks the grid place: when an enemy is erased, those behind it move down by
    // one and head for another point.
    for (std::size_t i = 0; i < list->size(); ++i) {
        EnemyRefs* enemy = (*list)[i].Get();
        if (!enemy) continue;
        if (IsNeedMeleeDistance(*enemy))
            MoveToStartPosition(*enemy, static_cast<int>(i));
        else
            AttackCharacter(*enemy);
    }
}

bool EnemyLogic::IsNeedMeleeDistance(const EnemyRefs& enemy) const {
    return !enemy.inPreFightPorition && enemy.weapon && enemy.weapon->weaponType == EnumWeaponType::Melee;
}

// Enemies use charactersSpeed, the same setting the squad's name suggests, scaled by the frame
// time. With a body the step goes through MovePosition; setting the object directly is the
// fallback.
void EnemyLogic::Walk(EnemyRefs& enemy, const engine::Vec3& targetPosition) {
    const fight::Tuning tuning = fight::ReadTuning(GetScene());
    const engine::Vec3 next = fight::WalkStep(enemy.GetObject().Position(), targetPosition,
                                              tuning.charactersSpeed, GetScene().GetTime().deltaTime);
    if (engine::RigidBody* body = enemy.rigidBody.Get())
        body->MovePosition(next);
    else
        enemy.GetObject().SetPosition(next);
}

void EnemyLogic::MoveToStartPosition(EnemyRefs& enemy, int index) {
    const LevelsFeature* levels = _levelsFeature.Get();
    if (!levels || index >= static_cast<int>(levels->positionsQueue.size())) {
        // No grid point this far down the list: straight to the target.
        enemy.inPreFightPorition = true;
        AttackCharacter(enemy);
        return;
    }
    // A grid point at z = 10 gives an enemy place at z = 8.
    const engine::Vec3 point =
        levels->positionsQueue[static_cast<std::size_t>(index)] - engine::Vec3(0.f, 0.f, kMeleePlaceOffset);
    // With attackLogicChangeDistance at 3, for example, the place counts as reached at 1.5 or
    // nearer.
    const fight::Tuning tuning = fight::ReadTuning(GetScene());
    if (engine::math::Distance(enemy.GetObject().Position(), point) <=
        tuning.attackLogicChangeDistance * 0.5f) {
        enemy.inPreFightPorition = true;
        fight::SetFlag(enemy.animator, "IsRunning", false);
        fight::SetKinematic(enemy.rigidBody, true);
        return;
    }
    fight::SetKinematic(enemy.rigidBody, false);
    Walk(enemy, point);
    fight::SetFlag(enemy.animator, "IsRunning", true);
}

// A target is kept until it is gone or out of health, so a nearer unit does not draw the enemy
// away. A new choice is stored before the distance test, because that test, LookToTarget and the
// fire routine read currentTarget and not the local pointer.
void EnemyLogic::AttackCharacter(EnemyRefs& enemy) {
    CharacterRefs* target = enemy.currentTarget.Get();
    if (!target || target->health <= 0.f) {
        target = GetNearestCharacter(enemy);
        enemy.currentTarget = target;
    }
    if (!target) {
        // The animator flags and the body stay as the last step left them; a new StartAttack
        // brings the passes back.
        isAttackActive = false;
        return;
    }
    if (IsCorrectToAttackDistance(enemy))
        Attack(enemy);
    else
        MoveToPosition(enemy, target->GetObject().Position());
    fight::StopBody(enemy.rigidBody);
    LookToTarget(enemy);
}

CharacterRefs* EnemyLogic::GetNearestCharacter(const EnemyRefs& enemy) const {
    const CharactersFeature* characters = _charactersFeature.Get();
    if (!characters) return nullptr;
    const engine::Vec3 p = enemy.GetObject().Position();
    // The start value is also a limit: a unit at this distance or beyond is not chosen.
    float best = fight::kFarthest;
    CharacterRefs* result = nullptr;
    for (const auto& entry : characters->characters) {
        CharacterRefs* unit = entry.Get();
        if (!unit || unit->health <= 0.f) continue;
        const float d = engine::math::Distance(unit->GetObject().Position(), p);
        // Strictly less, so of two units both 4 away the one earlier in the roster stays chosen.
        if (d < best) {
            best = d;
            result = unit;
        }
    }
    return result;
}

bool EnemyLogic::IsCorrectToAttackDistance(const EnemyRefs& enemy) const {
    const CharacterRefs* target = enemy.currentTarget.Get();
    // Without a weapon there is no reach, so an unarmed enemy keeps walking at its target and does
    // not attack.
    if (!target || !enemy.weapon) return false;
    return engine::math::Distance(enemy.GetObject().Position(), target->GetObject().Position()) <=
           enemy.weapon->maxAttackDistance;
}

void EnemyLogic::MoveToPosition(EnemyRefs& enemy, const engine::Vec3& targetPosition) {
    fight::SetFlag(enemy.animator, "IsRunning", true);
    fight::SetFlag(enemy.animator, "IsFight", false);
    enemy.moveType = EnemyRefs::MoveType::Move;
    fight::SetKinematic(enemy.rigidBody, false);
    Walk(enemy, targetPosition);
}

void EnemyLogic::Attack(EnemyRefs& enemy) {
    fight::SetFlag(enemy.animator, "IsRunning", false);
    fight::SetFlag(enemy.animator, "IsFight", true);
    enemy.moveType = EnemyRefs::MoveType::Attack;
    // The routine sets isFire before its first wait, so the next frame's call finds it set and
    // starts no second shot.
    if (!enemy.isFire) StartRoutine(PereodicFire(&enemy));
}

void EnemyLogic::LookToTarget(EnemyRefs& enemy) {
    const CharacterRefs* target = enemy.currentTarget.Get();
    if (!target) return;
    engine::Object& o = enemy.GetObject();
    const engine::Vec3 p = o.Position();
    const engine::Vec3 t = target->GetObject().Position();
    // The target is taken at the enemy's own height, so the enemy turns without tilting. Straight
    // above or below, the direction has no length and the rotation is left alone.
    const engine::Vec3 forward = engine::Vec3(t.x, p.y, t.z) - p;
    if (glm::length(forward) > fight::kNoLength) o.SetRotation(engine::math::LookRotation(forward));
}

// Carries one shot from wind-up to result. The weapon is fixed at the start, so wait, chance and
// damage belong to the one held then. Reach is not tested again after the wait: a target that
// stepped away meanwhile can still be hit.
engine::Routine EnemyLogic::PereodicFire(engine::Weak<EnemyRefs> handle) {
    EnemyRefs* enemy = handle.Get();
    if (!enemy || !enemy->weapon) co_return;
    enemy->isFire = true;
    fight::SetKinematic(enemy->rigidBody, true);
    const WeaponSettingsRef weapon = enemy->weapon;
    if (auto* fight = _fightFeature.Get())
        fight->OnAttackWindUp.Raise(&enemy->GetObject(), weapon->attackFrequency);

    co_await engine::WaitSeconds(weapon->attackFrequency);

    enemy = handle.Get();
    if (!enemy) {
        engine::log::Warning("Lose fire!");
        co_return;
    }
    if (weapon->weaponType != EnumWeaponType::Melee) InitBulletTrail(*enemy);
    const int roll = GetScene().GetRandom().Range(0, fight::kRollEnd);
    CharacterRefs* target = enemy->currentTarget.Get();
    // With hitProbability 70, a roll of 70 hits and 71 misses. The roll is drawn before the target
    // is looked at, so a shot without a target uses up a random number too.
    const bool hit = roll <= weapon->hitProbability && enemy->health > 0.f && target;
    if (auto* fight = _fightFeature.Get())
        fight->OnAttackResolved.Raise(&enemy->GetObject(), target ? &target->GetObject() : nullptr, hit);
    if (hit) {
        if (auto* characters = _charactersFeature.Get()) characters->OnHit.Raise(target, weapon->damage);
    } else {
        engine::log::Warning("Lose fire!");
    }
    // Listeners of the raises above may have destroyed the enemy, so the handle is asked again
    // before the flag is cleared.
    if (EnemyRefs* still = handle.Get()) still->isFire = false;
    co_await engine::WaitFrames(1);
}

// Called before the roll, so a miss draws a trail too. It starts at the hand, or at the enemy's
// root when no hand is set.
void EnemyLogic::InitBulletTrail(EnemyRefs& enemy) {
    const CharacterRefs* target = enemy.currentTarget.Get();
    if (enemy.health <= 0.f || !target) return;
    const CharactersFeature* characters = _charactersFeature.Get();
    if (!characters || !characters->trailPrefab) return;
    const engine::Object* hand = enemy.rightHAnd.Get();
    const engine::Vec3 start = hand ? hand->Position() : enemy.GetObject().Position();
    engine::Object& trail = GetScene().Instantiate(characters->trailPrefab, nullptr, start);
    trail.SetRotation(engine::math::Identity());
    if (auto* flight = trail.GetComponent<BulletTrail>())
        flight->InitBulletTrail(start, target->GetObject().Position());
}

}  // namespace game
