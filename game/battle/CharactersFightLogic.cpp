/*
 * Drives the player's units through a fight. From OnFightBeginned until OnLevelComplete,
 * FightLogic runs each late update and decides for every unit whether it walks to its grid point,
 * walks to its target or attacks. Attacks run as routines beside that loop, with isFire on the
 * unit keeping them to one at a time. When no enemy is left to fight, AttackCharacter sends the
 * unit into the final dance instead.
 */
#include "game/battle/CharactersFightLogic.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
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

void CharactersFightLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _enemyFeature = scene.FindObjectOfType<EnemyFeature>();
    _fightFeature = scene.FindObjectOfType<FightFeature>();
}

void CharactersFightLogic::OnEnabled() {
    if (auto* characters = _charactersFeature.Get())
        onFight_ = characters->OnFightBeginned.Subscribe([this] { StartAttack(); });
    if (auto* levels = _levelsFeature.Get())
        onComplete_ = levels->OnLevelComplete.Subscribe([this] { AttackDisable(); });
}

void CharactersFightLogic::OnDisabled() {
    onFight_.Reset();
    onComplete_.Reset();
}

void CharactersFightLogic::OnLateUpdate() {
    if (isAttackActive) FightLogic();
}

void CharactersFightLogic::StartAttack() {
    isAttackActive = true;
    if (!fight::ReadTuning(GetScene()).found)
        engine::log::Warning("No game settings in the scene: fighters stand where they are");
    CharactersFeature* characters = _charactersFeature.Get();
    if (!characters) return;
    for (const auto& entry : characters->characters) {
        CharacterRefs* unit = entry.Get();
        engine::RigidBody* body = unit ? unit->rigidBody.Get() : nullptr;
        if (!body) continue;
        // Only tilting about X and Z is frozen; turning about Y stays free. The body is kinematic
        // until MoveToPosition releases it.
        body->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                             engine::RigidbodyConstraints::FreezeRotationZ);
        body->SetKinematic(true);
    }
}

// Stops the per-frame decisions only. A PereodicFire already waiting does not look at this flag.
void CharactersFightLogic::AttackDisable() {
    isAttackActive = false;
}

void CharactersFightLogic::FightLogic() {
    CharactersFeature* characters = _charactersFeature.Get();
    LevelsFeature* levels = _levelsFeature.Get();
    if (!characters || !levels) return;
    // The index pairs a unit with its grid point in positionsQueue, so an empty roster entry still
    // uses up its point and the others keep theirs.
    for (std::size_t i = 0; i < characters->characters.size(); ++i) {
        CharacterRefs* unit = characters->characters[i].Get();
        if (!unit) continue;
        if (IsNeedMeleeDistance(*unit)) {
            if (i < levels->positionsQueue.size()) {
                MoveToPosition(*unit, levels->positionsQueue[i]);
            } else {
                // No grid point this far down the roster: straight to the target.
                unit->inPreFightPosition = true;
                AttackCharacter(*unit);
            }
        } else {
            AttackCharacter(*unit);
        }
        fight::StopBody(unit->rigidBody);
    }
}

// Only melee units go to a grid point first, and only until inPreFightPosition is set; other
// weapons go straight to attacking.
bool CharactersFightLogic::IsNeedMeleeDistance(const CharacterRefs& character) const {
    return !character.inPreFightPosition && character.weapon &&
           character.weapon->weaponType == EnumWeaponType::Melee;
}

void CharactersFightLogic::Face(CharacterRefs& character, const engine::Vec3& targetPosition) {
    engine::Object& o = character.GetObject();
    const engine::Vec3 p = o.Position();
    const engine::Vec3 lookPoint{-targetPosition.x, -p.y, -targetPosition.z};
    const engine::Vec3 forward = lookPoint - p;
    // A vector this short gives no direction, so the unit keeps its rotation.
    if (glm::length(forward) > fight::kNoLength) o.SetRotation(engine::math::LookRotation(forward));
}

void CharactersFightLogic::MoveToPosition(CharacterRefs& character, const engine::Vec3& targetPosition) {
    // Undoes the kinematic state that Attack or StartAttack left on the body.
    fight::SetKinematic(character.rigidBody, false);
    fight::StopBody(character.rigidBody);
    fight::SetFlag(character.animator, "IsRunning", true);
    fight::SetFlag(character.animator, "IsFight", false);
    const engine::Vec3 p = character.GetObject().Position();
    Face(character, targetPosition);
    const fight::Tuning tuning = fight::ReadTuning(GetScene());
    const engine::Vec3 next =
        fight::WalkStep(p, targetPosition, tuning.charactersSpeed, GetScene().GetTime().deltaTime);
    if (engine::RigidBody* body = character.rigidBody.Get())
        body->MovePosition(next);
    else
        character.GetObject().SetPosition(next);
    // The distance is measured from the position before this step, so arrival is noted in the
    // first frame that begins within range. From the next frame on, a melee unit picks targets.
    if (!character.inPreFightPosition &&
        engine::math::Distance(p, targetPosition) <= tuning.attackLogicChangeDistance)
        character.inPreFightPosition = true;
}

// Keeps a target until it is gone or arrested, and only then searches again, so units do not
// switch whenever another enemy comes closer. With no target and some enemy still not arrested,
// the unit does nothing this frame.
void CharactersFightLogic::AttackCharacter(CharacterRefs& character) {
    EnemyRefs* target = character.currentTarget.Get();
    if (!target || target->isArrested) {
        target = GetNearestCharacter(character);
        character.currentTarget = target;
    }
    if (!target) {
        if (IsAllArested()) GetCharacterDance(character);
        return;
    }
    if (IsCorrectToAttackDistance(character))
        Attack(character);
    else
        MoveToPosition(character, target->GetObject().Position());
    fight::StopBody(character.rigidBody);
    LookToTarget(character);
}

// Searches the current level's list, or the feature's list when there is no level. Gone and
// arrested enemies are passed over, and of two equally near the earlier entry wins. Returns null
// when nobody qualifies.
EnemyRefs* CharactersFightLogic::GetNearestCharacter(const CharacterRefs& character) const {
    const LevelsFeature* levels = _levelsFeature.Get();
    const LevelRefs* level = levels ? levels->currentLevel.Get() : nullptr;
    const EnemyFeature* feature = _enemyFeature.Get();
    const EnemyListRef list = level ? level->enemies : (feature ? feature->enemies : nullptr);
    if (!list) return nullptr;
    const engine::Vec3 p = character.GetObject().Position();
    float best = fight::kFarthest;
    EnemyRefs* result = nullptr;
    for (const auto& entry : *list) {
        EnemyRefs* enemy = entry.Get();
        if (!enemy || enemy->isArrested) continue;
        const float d = engine::math::Distance(enemy->GetObject().Position(), p);
        if (d < best) {
            best = d;
            result = enemy;
        }
    }
    return result;
}

// A missing feature or list counts as all arrested, as does an empty one.
bool CharactersFightLogic::IsAllArested() const {
    const EnemyFeature* feature = _enemyFeature.Get();
    if (!feature || !feature->enemies) return true;
    for (const auto& entry : *feature->enemies)
        if (const EnemyRefs* enemy = entry.Get(); enemy && !enemy->isArrested) return false;
    return true;
}

// Measured between object positions, with the limit itself in range. Without a weapon the answer
// is false, so AttackCharacter makes the unit walk on to its target.
bool CharactersFightLogic::IsCorrectToAttackDistance(const CharacterRefs& character) const {
    const EnemyRefs* target = character.currentTarget.Get();
    if (!target || !character.weapon) return false;
    return engine::math::Distance(character.GetObject().Position(), target->GetObject().Position()) <=
           character.weapon->maxAttackDistance;
}

void CharactersFightLogic::Attack(CharacterRefs& character) {
    fight::SetKinematic(character.rigidBody, true);
    fight::SetFlag(character.animator, "IsRunning", false);
    fight::SetFlag(character.animator, "IsFight", true);
    // Attack runs every frame while the target is in range; without this test each frame would
    // start another routine.
    if (!character.isFire) StartRoutine(PereodicFire(&character));
}

void CharactersFightLogic::LookToTarget(CharacterRefs& character) {
    if (const EnemyRefs* target = character.currentTarget.Get())
        Face(character, target->GetObject().Position());
}

// Performs one attack: wind-up, wait, roll, result. Repetition comes from Attack, which starts a
// new run once isFire is cleared. The unit is held weakly because it can vanish during the wait.
engine::Routine CharactersFightLogic::PereodicFire(engine::Weak<CharacterRefs> character) {
    CharacterRefs* unit = character.Get();
    if (!unit || !unit->weapon) co_return;
    unit->isFire = true;
    // Weapon and damage are settled before the wait, so a change during the wind-up does not
    // affect this attack.
    const WeaponSettingsRef weapon = unit->weapon;
    const int force = _charactersFeature ? _charactersFeature->charactersWeaponForce : 1;
    // Each level of force above 1 adds 0.05: a weapon with damage 1 at force 3 deals 1.1. Without
    // the feature force is 1 and adds nothing.
    const float damage = weapon->damage + static_cast<float>(force - 1) * 0.05f;
    if (auto* fight = _fightFeature.Get())
        fight->OnAttackWindUp.Raise(&unit->GetObject(), weapon->attackFrequency);

    co_await engine::WaitSeconds(weapon->attackFrequency);

    // The pointer from before the wait may be stale, so it is fetched again.
    unit = character.Get();
    if (!unit) {
        engine::log::Warning("Lose fire!");
        co_return;
    }
    // Comes before the roll, so a miss shows a trail as well.
    if (weapon->weaponType != EnumWeaponType::Melee) InitBulletTrail(*unit);
    const int roll = GetScene().GetRandom().Range(0, fight::kRollEnd);
    // The target is read after the wait: it is the unit's current one, which may differ from the
    // one at wind-up.
    EnemyRefs* target = unit->currentTarget.Get();
    // A roll equal to hitProbability hits. A unit whose health ran out during the wind-up always
    // misses.
    const bool hit = roll <= weapon->hitProbability && unit->health > 0.f && target;
    // Raised for misses too, possibly with a null target; GameSoundsLogic takes its shot sounds
    // from here.
    if (auto* fight = _fightFeature.Get())
        fight->OnAttackResolved.Raise(&unit->GetObject(), target ? &target->GetObject() : nullptr, hit);
    if (hit) {
        if (auto* enemies = _enemyFeature.Get()) enemies->OnHit.Raise(target, damage);
    } else {
        engine::log::Warning("Lose fire!");
    }
    // Handlers of the events above may have removed the unit, hence one more lookup. Until the
    // flag is cleared the unit cannot attack again.
    if (CharacterRefs* still = character.Get()) still->isFire = false;
}

void CharactersFightLogic::InitBulletTrail(CharacterRefs& character) {
    const EnemyRefs* target = character.currentTarget.Get();
    if (character.health <= 0.f || !target) return;
    const CharactersFeature* characters = _charactersFeature.Get();
    const engine::Object* hand = character.rightHAnd.Get();
    if (!characters || !characters->trailPrefab) return;
    // Without a hand object the trail starts at the unit's own position.
    const engine::Vec3 start = hand ? hand->Position() : character.GetObject().Position();
    engine::Object& trail = GetScene().Instantiate(characters->trailPrefab, nullptr, start);
    // BulletTrail turns the parts in the root's local space, so a rotated root would turn them
    // twice.
    trail.SetRotation(engine::math::Identity());
    if (auto* flight = trail.GetComponent<BulletTrail>())
        flight->InitBulletTrail(start, target->GetObject().Position() + engine::Vec3(0.f, 1.f, 0.f));
}

void CharactersFightLogic::GetCharacterDance(CharacterRefs& character) {
    // AttackCharacter gets here every frame once the enemies are beaten; the flag lets the dance
    // start once per unit.
    if (character.isDancing) return;
    LevelsFeature* levels = _levelsFeature.Get();
    // The first dancer changes the state; those after it find FinalDance already set.
    if (levels && levels->state != EnumLevelState::FinalDance)
        levels->ChangeState(EnumLevelState::FinalDance);
    character.isDancing = true;
    engine::Animator* animator = character.animator.Get();
    if (animator) animator->SetEnabled(false);
    StartRoutine(TurnFaceCoroutine(&character.GetObject()));
    if (animator) {
        animator->SetEnabled(true);
        animator->SetBool("IsFinalDance", true);
    }
    fight::SetKinematic(character.rigidBody, true);
    if (character.characterType == EnumCharacterType::Tier_6) LeaveBike(character);
}

void CharactersFightLogic::LeaveBike(CharacterRefs& character) {
    const LevelsFeature* levels = _levelsFeature.Get();
    LevelRefs* level = levels ? levels->currentLevel.Get() : nullptr;
    // Handed to the level before the step aside, so a bike hanging under the unit is not carried
    // along. The step is taken even without a bike or level.
    if (engine::Object* bike = character.bike.Get(); bike && level)
        bike->SetParent(&level->GetObject(), true);
    engine::Object& o = character.GetObject();
    o.SetPosition(o.Position() + engine::Vec3(kBikeDanceStep, 0.f, 0.f));
}

engine::Routine CharactersFightLogic::TurnFaceCoroutine(engine::Weak<engine::Object> unit) {
    engine::Object* o = unit.Get();
    if (!o) co_return;
    const float startYaw = o->Euler().y;  // in [0, 360): the turn never wraps
    // Each yaw is computed from the start, not added to the last one, so errors do not build up
    // and the last step ends on kDanceYaw. If the turn were 90 to 180 in 10 steps, yStep would be
    // 9 and the third frame would give 117.
    const float yStep = (kDanceYaw - startYaw) / static_cast<float>(kTurnFaceSteps);
    for (int counter = kTurnFaceSteps, done = 1; counter > 0; --counter, ++done) {
        o = unit.Get();
        if (!o) co_return;
        // X and Z are read afresh each frame, so only the yaw is overwritten.
        const engine::Vec3 e = o->Euler();
        o->SetEuler({e.x, startYaw + yStep * static_cast<float>(done), e.z});
        co_await engine::WaitFrames(1);
    }
}

}  // namespace game
