/*
 * Turns a squad unit's entry into a trigger volume into the fight's start event, gated by one flag
 * that level events flip. The features are looked up in OnCreated and held weakly, so OnEnabled
 * can subscribe to them and a missing one leaves its part idle.
 */
#include "game/battle/FightTriggerCatcher.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/battle/FightFeature.h"
#include "game/flow/LevelsFeature.h"
#include "game/squad/CharacterRefs.h"

namespace game {

void FightTriggerCatcher::OnCreated() {
    _fightFeature = GetScene().FindObjectOfType<FightFeature>();
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
}

void FightTriggerCatcher::OnEnabled() {
    if (auto* levels = _levelsFeature.Get()) {
        onComplete_ = levels->OnLevelComplete.Subscribe([this] { BlockTrigger(); });
        onState_ = levels->OnStateChanged.Subscribe([this](EnumLevelState s) { UnBlockTrigger(s); });
    }
}

// The callbacks capture this, so they end here; the flag keeps its value while disabled.
void FightTriggerCatcher::OnDisabled() {
    onComplete_.Reset();
    onState_.Reset();
}

void FightTriggerCatcher::BlockTrigger() {
    engine::log::Warning("BlockTrigger");
    isTriggerBlocked = true;
}

void FightTriggerCatcher::UnBlockTrigger(EnumLevelState state) {
    // Other states leave the flag alone; blocking is left to BlockTrigger.
    if (state == EnumLevelState::Running) isTriggerBlocked = false;
}

void FightTriggerCatcher::OnTriggerEnter(engine::Collider& other) {
    if (isTriggerBlocked) return;
    if (!other.GetObject().GetComponent<CharacterRefs>()) return;
    if (auto* fight = _fightFeature.Get()) fight->OnFightBeginned.Raise();
}

}  // namespace game
