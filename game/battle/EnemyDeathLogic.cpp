/*
 * Subtracts hit damage and carries a defeated enemy from its flag to its destruction. OnHit leads
 * to HitReaction, which calls Death once health is used up; Death flags the enemy and starts the
 * routine that announces, unlists and finally destroys it. The isArrested flag ties these steps
 * together: it turns away later hits and is what the last-enemy test looks at, so it has to be set
 * before that test.
 */
#include "game/battle/EnemyDeathLogic.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/physics/RigidBody.h"
#include "game/battle/EnemyFeature.h"
#include "game/flow/LevelsFeature.h"

namespace game {

namespace {
// Erases the first matching handle and ignores a null list or enemy, so a second call on the same
// shared list finds nothing to remove.
void Drop(const EnemyListRef& list, const EnemyRefs* enemy) {
    if (!list || !enemy) return;
    const auto it = std::find_if(list->begin(), list->end(),
                                 [&](const engine::Weak<EnemyRefs>& e) { return e == enemy; });
    if (it != list->end()) list->erase(it);
}
}  // namespace

void EnemyDeathLogic::OnCreated() {
    _enemyFeature = GetScene().FindObjectOfType<EnemyFeature>();
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
}

void EnemyDeathLogic::OnEnabled() {
    if (auto* enemies = _enemyFeature.Get())
        onHit_ =
            enemies->OnHit.Subscribe([this](EnemyRefs* enemy, float damage) { HitReaction(enemy, damage); });
}

void EnemyDeathLogic::OnDisabled() {
    onHit_.Reset();
}

void EnemyDeathLogic::HitReaction(EnemyRefs* enemy, float damage) {
    // A raw pointer from the raise; it is checked for liveness through a handle.
    engine::Weak<EnemyRefs> handle(enemy);
    if (!handle || enemy->GetObject().IsMarkedForDestroy() || enemy->isArrested) return;
    enemy->health -= damage;
    if (enemy->health <= 0.f) Death(*enemy);
}

void EnemyDeathLogic::Death(EnemyRefs& enemy) {
    enemy.isArrested = true;
    if (engine::RigidBody* body = enemy.rigidBody.Get()) body->SetKinematic(true);
    // IsLastEnemy is worked out here, while this enemy is still listed but already flagged: with
    // three listed and two flagged before, flagging the third gives true.
    StartRoutine(DestroyWithDelay(kDestroyDelay, &enemy, IsLastEnemy()));
}

bool EnemyDeathLogic::IsLastEnemy() const {
    const EnemyFeature* feature = _enemyFeature.Get();
    if (!feature || !feature->enemies) return true;
    return std::none_of(feature->enemies->begin(), feature->enemies->end(),
                        [](const engine::Weak<EnemyRefs>& e) { return e && !e->isArrested; });
}

// Asks whether the list is empty, not whether its enemies are flagged, so a stale handle left in
// it would keep this false.
bool EnemyDeathLogic::IsAllArested() const {
    const EnemyFeature* feature = _enemyFeature.Get();
    return !feature || !feature->enemies || feature->enemies->empty();
}

engine::Routine EnemyDeathLogic::DestroyWithDelay(float delay, engine::Weak<EnemyRefs> enemy,
                                                  bool isLastEnemy) {
    EnemyFeature* feature = _enemyFeature.Get();
    if (feature && isLastEnemy) feature->AllEnemiesIsDead.Raise();
    if (EnemyRefs* e = enemy.Get(); feature && e) feature->OnArrest.Raise(e);
    if (feature) Drop(feature->enemies, enemy.Get());
    if (const LevelsFeature* levels = _levelsFeature.Get())
        if (const LevelRefs* level = levels->currentLevel.Get()) Drop(level->enemies, enemy.Get());

    co_await engine::WaitSeconds(delay);

    if (EnemyRefs* e = enemy.Get()) GetScene().Destroy(e->GetObject());
    // The pointer taken before the wait may be stale by now, so it is fetched from the weak handle
    // again.
    feature = _enemyFeature.Get();
    if (feature && IsAllArested() && !feature->complete) {
        // Marked before the raise: a listener that wins the level at once
        // clears it again for the next level, and that must stick.
        feature->complete = true;
        feature->AllEnemiesIsDestroyed.Raise();
    }
}

}  // namespace game
