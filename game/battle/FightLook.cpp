/*
 * Shows the battle while only reading the fighters' health and targets. Events cover the moments
 * (wind-up, resolved attack, arrest, death, trap), and OnLateUpdate covers what lasts: easing
 * bodies toward their aim, advancing flashes and falls, and placing the bars. The turning code
 * shares rests_, which holds the local rotation each body eases back to. Pointers that arrive with
 * events are tested through a weak handle before they are used, since the object may already be
 * gone.
 */
#include "game/battle/FightLook.h"

#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/PoseRig.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshLook.h"
#include "game/battle/EnemyFeature.h"
#include "game/battle/FightFeature.h"
#include "game/course/TrapsFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/presentation/CameraFeature.h"
#include "game/presentation/EffectsFeature.h"
#include "game/squad/CharactersFeature.h"

namespace game {

namespace {
constexpr float kBarOverHead = 0.55f;
constexpr float kMuzzleReach = 0.35f;
const engine::Vec3 kMuzzleColour{1.f, 0xF3 / 255.f, 0xB0 / 255.f};

const engine::Object* HandOf(const engine::Object& o) {
    if (const auto* unit = o.GetComponent<CharacterRefs>()) return unit->rightHAnd.Get();
    if (const auto* enemy = o.GetComponent<EnemyRefs>()) return enemy->rightHAnd.Get();
    return nullptr;
}

}  // namespace

// Follows the head bone where the rig has one, so the bar sinks with a falling body; otherwise it
// sits at a fixed height above the root.
engine::Vec3 FightLook::TopOf(engine::Object& o) {
    if (engine::PoseRig* rig = rigs_.Of(o))
        if (engine::Object* head = rig->Bone(engine::PoseRole::Head))
            return head->Position() + engine::Vec3(0.f, kBarOverHead, 0.f);
    return o.Position() + engine::Vec3(0.f, 2.2f, 0.f);
}

void FightLook::OnCreated() {
    engine::Scene& scene = GetScene();
    _fightFeature = scene.FindObjectOfType<FightFeature>();
    _enemyFeature = scene.FindObjectOfType<EnemyFeature>();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _cameraFeature = scene.FindObjectOfType<CameraFeature>();
}

void FightLook::OnEnabled() {
    if (auto* fight = _fightFeature.Get()) {
        subs_.push_back(
            fight->OnAttackWindUp.Subscribe([this](engine::Object* a, float s) { WindUp(a, s); }));
        subs_.push_back(fight->OnAttackResolved.Subscribe(
            [this](engine::Object* a, engine::Object* t, bool hit) { Resolved(a, t, hit); }));
    }
    if (auto* enemies = _enemyFeature.Get())
        subs_.push_back(enemies->OnArrest.Subscribe([this](EnemyRefs* e) { Arrested(e); }));
    if (auto* characters = _charactersFeature.Get())
        subs_.push_back(characters->OnDeath.Subscribe([this](engine::Object* o) { Died(o); }));
    // Looked up here and not kept in a member, because this subscription is its one use.
    if (auto* traps = GetScene().FindObjectOfType<TrapsFeature>())
        subs_.push_back(traps->OnCharacterInTrap.Subscribe([this](CharacterRefs* unit, bool) {
            // Caught on the run: the body pitches on the way the squad runs.
            if (engine::Weak<CharacterRefs>(unit))
                topple_.Fell(unit->GetObject(), unit->rigidBodies, -engine::math::kForward);
        }));
}

void FightLook::OnDisabled() {
    subs_.clear();
}

void FightLook::WindUp(engine::Object* attacker, float seconds) {
    if (!engine::Weak<engine::Object>(attacker)) return;
    engine::PoseRig* rig = rigs_.Of(*attacker);
    // Only a melee grip shows a wind-up. StrikeIn gets the same number of seconds the attack
    // routine waits, so the swing can be timed to the blow.
    if (rig && rig->weaponGrip == engine::WeaponGrip::Melee) rig->StrikeIn(seconds);
}

// Each call makes its own object and schedules its own removal, so overlapping blinks need no
// bookkeeping.
void FightLook::Blink(const engine::Vec3& at, const engine::Vec3& colour, float size, float seconds) {
    engine::Object& o = GetScene().CreateObject("Blink", &GetObject());
    o.SetPosition(at);
    o.AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Sphere, colour, engine::Vec3(size));
    GetScene().Destroy(o, seconds);
}

// Attacker and target are tested separately: a firearm's recoil and muzzle blink show on a miss
// too, and the target still flashes when its attacker is gone.
void FightLook::Resolved(engine::Object* attacker, engine::Object* target, bool hit) {
    bool firearm = false;
    if (engine::Weak<engine::Object>(attacker))
        if (engine::PoseRig* rig = rigs_.Of(*attacker);
            rig && rig->weaponGrip == engine::WeaponGrip::Firearm) {
            firearm = true;
            rig->Recoil();
            const engine::Object* hand = HandOf(*attacker);
            if (hand) Blink(hand->Position() + hand->Forward() * kMuzzleReach, kMuzzleColour, 0.28f, 0.07f);
        }
    if (!hit || !engine::Weak<engine::Object>(target)) return;
    // EnemyLogic raises the result before OnHit, so topple_ hears of an enemy's blow before the
    // death it may cause reaches Died.
    if (engine::Weak<engine::Object>(attacker)) topple_.Hit(*attacker, *target);
    flash_.Flash(*target);
    // Where the blow or the shot lands: a spark on the body.
    Blink(target->Position() + engine::Vec3(0.f, 1.1f, 0.f), firearm ? kMuzzleColour : engine::Vec3(1.f),
          0.22f, 0.1f);
}

void FightLook::Arrested(EnemyRefs* enemy) {
    if (!engine::Weak<EnemyRefs>(enemy)) return;
    engine::Object& o = enemy->GetObject();
    if (!enemy->rigidBodies.empty()) {
        topple_.Fell(o, enemy->rigidBodies);  // its ragdoll takes the fall, with its own puff
        return;
    }
    // Shown straight from the first puff template: the effects' own pick
    // would draw from the scene's random numbers.
    if (auto* effects = EffectsFeature::instance(GetScene()))
        if (const EffectSettings* poof = effects->GetSettings(EffectsType::Poof);
            poof && !poof->effectsPrefabs.empty())
            effects->InstantiateEffectGO(o.Position() + engine::Vec3(0.f, 0.8f, 0.f),
                                         poof->effectsPrefabs.front());
    // Switched off so that no clip plays on while the root hops and tips over.
    if (engine::Animator* animator = enemy->animator.Get()) animator->SetEnabled(false);
    falls_.Fall(o, true);
}

void FightLook::Died(engine::Object* body) {
    if (!engine::Weak<engine::Object>(body)) return;
    const CharacterRefs* unit = body->GetComponent<CharacterRefs>();
    if (!unit) return;
    if (!unit->rigidBodies.empty()) {
        topple_.Fell(*body, unit->rigidBodies);
        return;
    }
    // No hop here, and unlike in an arrest the animator is left running.
    falls_.Fall(*body, false);
}

// Returns the local rotation stored at the first call for this body, whatever its turn is now,
// which gives the easing a fixed goal. The first call must therefore come before the body is
// turned, or the turned pose becomes the rest. A later call may append to rests_ or erase from it
// and so invalidate the reference; callers copy the value. Entries of destroyed bodies are purged
// when a new body is added.
const engine::Quat& FightLook::RestOf(engine::Object& body) {
    for (const Rest& r : rests_)
        if (r.body == &body) return r.local;
    std::erase_if(rests_, [](const Rest& r) { return !r.body; });
    rests_.push_back({&body, body.LocalRotation()});
    return rests_.back().local;
}

void FightLook::Aim(CharacterRefs& unit, float dt) {
    engine::Object* body = unit.characterBodyGO.Get();
    if (!body) return;
    const engine::Quat rest = RestOf(*body);
    const engine::Animator* animator = unit.animator.Get();
    const EnemyRefs* target = unit.currentTarget.Get();
    // HasBool is asked before GetBool, so the flag is read only from an animator that has it.
    const bool aiming = target && !target->isArrested && !unit.isDancing && unit.health > 0.f && animator &&
                        animator->HasBool("IsFight") && animator->GetBool("IsFight");
    // The share of the remaining turn made this frame: a product of 0.2 covers a fifth of it. The
    // cap at 1 keeps a long frame from turning past the goal.
    const float k = std::min(1.f, dt * kAimRate);
    if (!aiming) {
        if (body->LocalRotation() != rest)
            body->SetLocalRotation(engine::math::Slerp(body->LocalRotation(), rest, k));
        return;
    }
    engine::Vec3 to = target->GetObject().Position() - body->Position();
    // Flattened so the body does not lean toward a higher or lower target; with nothing left after
    // that, the turn stays as it is.
    to.y = 0.f;
    if (glm::length(to) < 1e-4f) return;
    body->SetRotation(engine::math::Slerp(body->Rotation(), engine::math::LookRotation(to), k));
}

void FightLook::FaceWalkingEnemies(float dt) {
    // A melee enemy heading for its place is walked there without a turn:
    // its body looks where it goes, and back to its root's facing after.
    const auto* enemies = _enemyFeature.Get();
    const auto* levels = _levelsFeature.Get();
    if (!enemies || !enemies->enemies || !levels) return;
    const float k = std::min(1.f, dt * kAimRate);
    // The index has to match EnemyLogic's pass over the same list, since both use it to pick the
    // grid point.
    for (std::size_t i = 0; i < enemies->enemies->size(); ++i) {
        EnemyRefs* enemy = (*enemies->enemies)[i].Get();
        engine::PoseRig* rig = enemy ? rigs_.Of(enemy->GetObject()) : nullptr;
        if (!rig) continue;
        engine::Object& body = rig->GetObject();
        const engine::Quat rest = RestOf(body);
        const engine::Animator* animator = enemy->animator.Get();
        // Mirrors the conditions under which EnemyLogic walks an enemy to its place, plus the
        // running flag. In other cases the root is turned by the rules, and the body only eases
        // back to its rest.
        const bool toPlace = !enemy->inPreFightPorition && enemy->weapon &&
                             enemy->weapon->weaponType == EnumWeaponType::Melee &&
                             i < levels->positionsQueue.size() && animator &&
                             animator->HasBool("IsRunning") && animator->GetBool("IsRunning");
        if (!toPlace) {
            if (body.LocalRotation() != rest)
                body.SetLocalRotation(engine::math::Slerp(body.LocalRotation(), rest, k));
            continue;
        }
        // The 2 repeats EnemyLogic's kMeleePlaceOffset. Both must change together, or the body
        // would face a different point from the one it is walked to.
        engine::Vec3 to = levels->positionsQueue[i] - engine::Vec3(0.f, 0.f, 2.f) - body.Position();
        to.y = 0.f;
        if (glm::length(to) > 1e-3f)
            body.SetRotation(engine::math::Slerp(body.Rotation(), engine::math::LookRotation(to), k));
    }
}

// The list is rebuilt on each call, so a fighter that left the roster or the enemy list is simply
// absent from the next one. Without a main camera the bars get the identity rotation.
void FightLook::UpdateBars() {
    std::vector<HealthBars::Fighter> fighters;
    if (const auto* characters = _charactersFeature.Get())
        for (const auto& u : characters->characters)
            if (CharacterRefs* unit = u.Get()) fighters.push_back({&unit->GetObject(), unit->health, true});
    if (const auto* enemies = _enemyFeature.Get(); enemies && enemies->enemies)
        for (const auto& e : *enemies->enemies)
            if (EnemyRefs* enemy = e.Get())
                fighters.push_back({&enemy->GetObject(), enemy->health, !enemy->isArrested});
    engine::Camera* camera = engine::Camera::Main(GetScene());
    const engine::Quat facing = camera ? camera->GetObject().Rotation() : engine::math::Identity();
    bars_.Update(GetObject(), fighters, facing, [this](engine::Object& o) { return TopOf(o); });
}

void FightLook::OnLateUpdate() {
    const float dt = GetScene().GetTime().deltaTime;
    const LevelsFeature* levels = _levelsFeature.Get();
    // FinalDance is included so that bodies turned during the fight still ease back to rest once
    // aiming has ended.
    const bool fighting =
        levels && (levels->state == EnumLevelState::Fight || levels->state == EnumLevelState::FinalDance);
    if (fighting)
        if (auto* characters = _charactersFeature.Get())
            for (const auto& u : characters->characters)
                if (CharacterRefs* unit = u.Get()) Aim(*unit, dt);
    if (fighting) FaceWalkingEnemies(dt);
    if (levels && levels->state == EnumLevelState::FinalDance) FrameTheWinners(dt);
    flash_.Update(dt);
    falls_.Update(dt);
    topple_.Update();
    // Bars come last because TopOf reads head positions, which the turns and falls above may just
    // have changed.
    UpdateBars();
}

void FightLook::FrameTheWinners(float dt) {
    // The shots follow the squad's middle, which stands still once the
    // squad is gone: after a loss it is led to the dancing enemies instead.
    const auto* characters = _charactersFeature.Get();
    const auto* enemies = _enemyFeature.Get();
    auto* cameras = _cameraFeature.Get();
    engine::Object* middle = cameras ? cameras->squadCenterTransform.Get() : nullptr;
    // While the roster still has an entry, the middle is left alone.
    if (!characters || !characters->characters.empty() || !enemies || !enemies->enemies || !middle) return;
    engine::Vec3 sum(0.f);
    int n = 0;
    for (const auto& e : *enemies->enemies)
        if (const EnemyRefs* enemy = e.Get()) {
            sum += enemy->GetObject().Position();
            ++n;
        }
    // n counts live handles, not list entries, so a list of stale ones stops here before the
    // division by n.
    if (n == 0) return;
    const engine::Vec3 at = middle->Position();
    // Enemies at x = 2 and x = 6 give a goal at x = 4. The height is the middle's own, so it
    // slides level.
    const engine::Vec3 goal{sum.x / static_cast<float>(n), at.y, sum.z / static_cast<float>(n)};
    middle->SetPosition(engine::math::Lerp(at, goal, std::min(1.f, dt * kFrameRate)));
}

}  // namespace game
