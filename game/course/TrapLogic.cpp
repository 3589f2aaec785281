/*
 * Runs the traps by listening to two events: the level's state changes, which wake the trap
 * animators, and the sensors' contacts, which can catch a unit. OnCreated finds the features that
 * the other methods reach through weak handles, so it has to run before OnEnabled subscribes. Both
 * handlers read those handles afresh on each call and do nothing when LevelsFeature is gone.
 */
#include "game/course/TrapLogic.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/course/TrapRefs.h"
#include "game/course/TrappsCollisionTriggerCatcher.h"
#include "game/course/TrapsFeature.h"
#include "game/flow/LevelRefs.h"
#include "game/flow/LevelsFeature.h"
#include "game/squad/CharacterRefs.h"

namespace game {

void TrapLogic::OnCreated() {
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
    _trapsFeature = GetScene().FindObjectOfType<TrapsFeature>();
    contacts_ = TrappsCollisionTriggerCatcher::OnTriggerEnterEvent(GetScene())
                    .Subscribe([this](engine::Collider* collider, TrapRefs* trap) {
                        OnTrapsReaction(collider, trap);
                    });
}

void TrapLogic::OnEnabled() {
    if (auto* levels = _levelsFeature.Get())
        stateChanged_ = levels->OnStateChanged.Subscribe([this](EnumLevelState s) { TrapsActivate(s); });
}

void TrapLogic::OnDisabled() {
    stateChanged_.Reset();
    contacts_.Reset();
}

void TrapLogic::OnDestroyed() {
    contacts_.Reset();
}

void TrapLogic::TrapsActivate(EnumLevelState levelState) {
    if (levelState != EnumLevelState::Running) return;
    const LevelsFeature* levels = _levelsFeature.Get();
    // currentLevel is read at the moment of the change, so it must already be set when Running is
    // announced.
    const LevelRefs* level = levels ? levels->currentLevel.Get() : nullptr;
    if (!level) return;
    for (const auto& t : level->traps)
        if (const TrapRefs* trap = t.Get())
            if (engine::Animator* animator = trap->animator.Get()) animator->SetEnabled(true);
}

void TrapLogic::OnTrapsReaction(engine::Collider* collider, TrapRefs*) {
    // A pointer whose Weak tests empty is dropped here, before GetObject is called on it.
    if (!engine::Weak<engine::Collider>(collider)) return;
    engine::Object& who = collider->GetObject();
    CharacterRefs* unit = who.GetComponent<CharacterRefs>();
    if (!unit) return;
    const LevelsFeature* levels = _levelsFeature.Get();
    if (!levels || levels->state != EnumLevelState::Running) return;
    // Both switches go off before the event is raised, so its handlers find the touching collider
    // and the unit's animator already disabled.
    collider->SetEnabled(false);
    if (engine::Animator* animator = unit->animator.Get()) animator->SetEnabled(false);
    if (auto* traps = _trapsFeature.Get()) traps->OnCharacterInTrap.Raise(unit, true);
    engine::log::Warning("UseTrapDamage!" + who.Name());
}

}  // namespace game
