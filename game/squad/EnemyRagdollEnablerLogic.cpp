/*
 * Keeps the enemies' limbs out of physics until an arrest, then hands one enemy's body over to it.
 * When a level is ready, its enemy list is walked three times: to collect the bone parts, to
 * switch them off and to switch the animators on. An arrest turns the stored parts on, frees the
 * root body and ends with a push.
 */
#include "game/squad/EnemyRagdollEnablerLogic.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "game/battle/EnemyFeature.h"
#include "game/flow/LevelRefs.h"
#include "game/flow/LevelsFeature.h"
#include "game/presentation/EffectsFeature.h"
#include "game/squad/RagdollParts.h"

namespace game {

void EnemyRagdollEnablerLogic::OnCreated() {
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
    _enemyFeature = GetScene().FindObjectOfType<EnemyFeature>();
}

void EnemyRagdollEnablerLogic::OnEnabled() {
    if (auto* levels = _levelsFeature.Get())
        subs_.push_back(levels->OnLevelLoadedAndInit.Subscribe([this] { StartRagdollsDisable(); }));
    if (auto* enemies = _enemyFeature.Get())
        subs_.push_back(enemies->OnArrest.Subscribe([this](EnemyRefs* e) { RagdollsArrestEnable(e); }));
}

void EnemyRagdollEnablerLogic::OnDisabled() {
    subs_.clear();
}

void EnemyRagdollEnablerLogic::FillRagdollComponentsIntoCharRefs(const EnemyList& enemies) {
    for (const auto& e : enemies)
        if (EnemyRefs* enemy = e.Get()) ragdoll::Fill(*enemy);
}

void EnemyRagdollEnablerLogic::RagdollsDisable(const EnemyList& enemies) {
    for (const auto& e : enemies) RagdollCollidersEnabler(e.Get(), false);
}

// RagdollsDisable passes on whatever the handle yields, null included, so the test here covers
// enemies that no longer exist.
void EnemyRagdollEnablerLogic::RagdollCollidersEnabler(EnemyRefs* enemy, bool enable) {
    if (engine::Weak<EnemyRefs>(enemy)) ragdoll::Switch(*enemy, enable);
}

void EnemyRagdollEnablerLogic::AnimatorEnabler(const EnemyList& enemies, bool enable) {
    for (const auto& e : enemies)
        if (EnemyRefs* enemy = e.Get())
            if (engine::Animator* animator = enemy->animator.Get()) animator->SetEnabled(enable);
}

void EnemyRagdollEnablerLogic::AddForce(engine::RigidBody* body) {
    if (engine::Weak<engine::RigidBody>(body)) body->AddImpulse(kArrestImpulse);
}

void EnemyRagdollEnablerLogic::StartRagdollsDisable() {
    const LevelsFeature* levels = _levelsFeature.Get();
    const LevelRefs* level = levels ? levels->currentLevel.Get() : nullptr;
    if (!level || !level->enemies) return;
    // This is a copy, so all three passes see the same enemies even if the level's list changes
    // meanwhile.
    const EnemyList enemies = *level->enemies;
    // Filling has to come first: the switch acts only on stored parts, and with empty lists the
    // bones would stay as the template set them.
    FillRagdollComponentsIntoCharRefs(enemies);
    RagdollsDisable(enemies);
    AnimatorEnabler(enemies, true);
}

void EnemyRagdollEnablerLogic::RagdollsArrestEnable(EnemyRefs* enemy) {
    if (!engine::Weak<EnemyRefs>(enemy)) return;
    engine::Object& o = enemy->GetObject();
    RagdollCollidersEnabler(enemy, true);
    if (auto* effects = EffectsFeature::instance(GetScene()))
        effects->ShowEffect(o.Position(), EffectsType::Poof, kPoofOdds);
    // The root's parts are not on the ragdoll lists, so the switch above did not reach them and
    // they are set one by one here.
    if (engine::RigidBody* root = enemy->rigidBody.Get()) {
        root->SetUseGravity(true);
        root->SetKinematic(false);
    }
    if (auto* collider = o.GetComponent<engine::Collider>()) collider->SetEnabled(false);
    if (engine::Animator* animator = enemy->animator.Get()) animator->SetEnabled(false);
    if (enemy->rigidBodies.empty()) return;  // nothing to push
    // The first bone may have gone since the lists were filled; AddForce tests it before pushing.
    AddForce(enemy->rigidBodies.front().Get());
}

}  // namespace game
