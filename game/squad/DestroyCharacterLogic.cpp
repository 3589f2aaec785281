/*
 * Takes units out of the squad when they die, are caught by a trap or are cleared with the
 * developer key. Both event paths still the unit's root body and start the same routine, which
 * shows the effect, hands the body to the current level, updates the roster and announces a squad
 * left empty. The key follows a separate path that destroys the object outright. The squad
 * feature's roster is the shared state that decides whether a unit still counts.
 */
#include "game/squad/DestroyCharacterLogic.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/course/TrapsFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/presentation/EffectsFeature.h"
#include "game/squad/CharactersFeature.h"

namespace game {

namespace {
bool InRoster(const CharacterList& list, const CharacterRefs* unit) {
    return std::any_of(list.begin(), list.end(),
                       [&](const engine::Weak<CharacterRefs>& u) { return u == unit; });
}
// Erases every matching entry and does nothing when there is none, so callers need not look the
// unit up first.
void Remove(CharacterList& list, const CharacterRefs* unit) {
    std::erase_if(list, [&](const engine::Weak<CharacterRefs>& u) { return u == unit; });
}
}  // namespace

void DestroyCharacterLogic::OnCreated() {
    _characterFeature = GetScene().FindObjectOfType<CharactersFeature>();
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
    _trapsFeature = GetScene().FindObjectOfType<TrapsFeature>();
}

void DestroyCharacterLogic::OnEnabled() {
    if (auto* characters = _characterFeature.Get())
        onDeath_ = characters->OnDeath.Subscribe([this](engine::Object* go) { Death(go); });
    if (auto* traps = _trapsFeature.Get())
        onTrap_ = traps->OnCharacterInTrap.Subscribe(
            [this](CharacterRefs* unit, bool fromTraps) { DestroyCharacterFromTraps(unit, fromTraps); });
}

void DestroyCharacterLogic::OnDisabled() {
    onDeath_.Reset();
    onTrap_.Reset();
}

void DestroyCharacterLogic::Death(engine::Object* characterGo) {
    const engine::Weak<engine::Object> handle(characterGo);
    CharacterRefs* unit = handle ? characterGo->GetComponent<CharacterRefs>() : nullptr;
    if (!unit) return;
    if (engine::RigidBody* body = unit->rigidBody.Get()) {
        body->SetUseGravity(false);
        body->SetVelocity(engine::Vec3(0.f));
        body->SetKinematic(true);
    }
    if (auto* collider = characterGo->GetComponent<engine::Collider>()) collider->SetEnabled(false);
    // The same event makes RagdollEnablerLogic free the bone bodies, so the animator must stop
    // posing those bones.
    if (engine::Animator* animator = unit->animator.Get()) animator->SetEnabled(false);
    StartRoutine(DestroyWithDelay(kDeathDelay, unit, false));
}

// Unlike Death, this leaves the root collider and the animator as they are. The limbs are switched
// by RagdollEnablerLogic, which listens to the same trap event. The event's flag is not used here.
void DestroyCharacterLogic::DestroyCharacterFromTraps(CharacterRefs* character, bool) {
    if (!engine::Weak<CharacterRefs>(character)) return;
    // The trap has switched the unit's contact volume off: its root body is
    // held where it was caught, or it would drop through the ground while
    // the limbs lie on it.
    if (engine::RigidBody* body = character->rigidBody.Get()) {
        body->SetUseGravity(false);
        body->SetVelocity(engine::Vec3(0.f));
        body->SetKinematic(true);
    }
    StartRoutine(DestroyWithDelay(kDeathDelay, character, false));
}

// The body has no co_await, so no frame passes between the roster check and the removal.
engine::Routine DestroyCharacterLogic::DestroyWithDelay(float, engine::Weak<CharacterRefs> character, bool) {
    CharacterRefs* unit = character.Get();
    CharactersFeature* characters = _characterFeature.Get();
    // A unit caught by a trap and later also reported dead gets here twice; the second time it is
    // off the roster and the routine ends.
    if (!unit || !characters || !InRoster(characters->characters, unit)) co_return;
    engine::Object& go = unit->GetObject();
    if (auto* effects = EffectsFeature::instance(GetScene()))
        effects->ShowEffect(go.Position(), EffectsType::Death, kDeathEffectOdds);
    if (const LevelsFeature* levels = _levelsFeature.Get())
        if (LevelRefs* level = levels->currentLevel.Get()) go.SetParent(&level->GetObject(), true);
    Remove(characters->characters, unit);
    // With savedTier 3 the limit is 2, so Tier_3 (value 2) and higher are kept and Tier_2 (value
    // 1) is not.
    if (static_cast<int>(unit->characterType) >= characters->savedTier - 1)
        characters->charactersForSave.emplace_back(unit);
    // Tested after the removal, so the last unit no longer counts, and after the save entry, so
    // listeners already find that unit in charactersForSave.
    if (characters->characters.empty()) characters->AllCharactersIsDead.Raise();
}

void DestroyCharacterLogic::DestroyCharacter(CharacterRefs* character) {
    const engine::Weak<CharacterRefs> handle(character);
    if (!handle) return;
    GetScene().Destroy(character->GetObject());
    if (auto* characters = _characterFeature.Get()) Remove(characters->characters, character);
}

void DestroyCharacterLogic::OnUpdate() {
    if (GetScene().IsPhone()) return;  // a developer key: never in a phone build
    const engine::Input* input = GetScene().GetSystem<engine::Input>();
    if (!input || !input->GetKeyDown("space")) return;
    const CharactersFeature* characters = _characterFeature.Get();
    if (!characters) return;
    for (CharacterRefs* unit : characters->GetCharactersBelowHealth.Call(kDeveloperKeyHealth))
        DestroyCharacter(unit);
}

}  // namespace game
