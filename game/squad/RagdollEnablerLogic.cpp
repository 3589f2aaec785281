/*
 * Switches the limbs of units between animation and physics. A spawn or a level start collects a
 * unit's bone parts and turns them off; a trap or a death turns the stored parts on. Every path
 * ends in ragdoll::Switch, which sees only what ragdoll::Fill has stored, so a body must be filled
 * before it can go limp. Enemies are only switched here; EnemyRagdollEnablerLogic fills their
 * lists.
 */
#include "game/squad/RagdollEnablerLogic.h"

#include "engine/core/Scene.h"
#include "game/battle/EnemyFeature.h"
#include "game/battle/EnemyRefs.h"
#include "game/course/TrapsFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/RagdollParts.h"

namespace game {

void RagdollEnablerLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
    _trapsFeature = scene.FindObjectOfType<TrapsFeature>();
    _enemyFeature = scene.FindObjectOfType<EnemyFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
}

void RagdollEnablerLogic::OnEnabled() {
    if (auto* characters = _charactersFeature.Get())
        subs_.push_back(characters->OnCharacterSpawned.Subscribe(
            [this](CharacterRefs* u) { OnCharacterSpawnedRagdollDisable(u); }));
    if (auto* levels = _levelsFeature.Get())
        subs_.push_back(levels->OnLevelLoadedAndInit.Subscribe([this] { StartRagdollsDisable(); }));
    if (auto* traps = _trapsFeature.Get())
        subs_.push_back(traps->OnCharacterInTrap.Subscribe(
            [this](CharacterRefs* u, bool on) { RagdollCollidersEnabler(u, on); }));
    // The squad feature is fetched a second time to keep the order of subscriptions, with the trap
    // ahead of the deaths.
    if (auto* characters = _charactersFeature.Get())
        subs_.push_back(characters->OnDeath.Subscribe([this](engine::Object* o) { RagdollOn(o); }));
    if (auto* enemies = _enemyFeature.Get())
        subs_.push_back(enemies->OnDeath.Subscribe([this](engine::Object* o) { RagdollOn(o); }));
}

void RagdollEnablerLogic::OnDisabled() {
    subs_.clear();
}

void RagdollEnablerLogic::FillRagdollComponentsIntoCharRefs(const CharacterList& units) {
    for (const auto& u : units)
        if (CharacterRefs* unit = u.Get()) ragdoll::Fill(*unit);
}

void RagdollEnablerLogic::RagdollsDisable(const CharacterList& units) {
    for (const auto& u : units) RagdollCollidersEnabler(u.Get(), false);
}

void RagdollEnablerLogic::RagdollCollidersEnabler(CharacterRefs* unit, bool enable) {
    if (engine::Weak<CharacterRefs>(unit)) ragdoll::Switch(*unit, enable);
}

// Wraps the unit in a list of one, so that a spawn goes through the same two passes as a level
// start.
void RagdollEnablerLogic::OnCharacterSpawnedRagdollDisable(CharacterRefs* unit) {
    const CharacterList one{engine::Weak<CharacterRefs>(unit)};
    FillRagdollComponentsIntoCharRefs(one);
    RagdollsDisable(CharacterList{engine::Weak<CharacterRefs>(unit)});
}

void RagdollEnablerLogic::StartRagdollsDisable() {
    const CharactersFeature* characters = _charactersFeature.Get();
    if (!characters) return;
    // Copies alliesOnLevelCharacters, which is a different list from the `characters` roster that
    // spawning appends to. Units on that roster had their ragdoll set up by the spawn event.
    const CharacterList units = characters->alliesOnLevelCharacters;
    FillRagdollComponentsIntoCharRefs(units);
    RagdollsDisable(units);
}

void RagdollEnablerLogic::RagdollOn(engine::Object* body) {
    if (!engine::Weak<engine::Object>(body)) return;
    // The death events carry a plain object, so its component tells a unit from an enemy. An
    // object with neither is left alone.
    if (CharacterRefs* unit = body->GetComponent<CharacterRefs>()) {
        ragdoll::Switch(*unit, true);
        return;
    }
    if (EnemyRefs* enemy = body->GetComponent<EnemyRefs>()) ragdoll::Switch(*enemy, true);
}

}  // namespace game
