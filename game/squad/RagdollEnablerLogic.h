#pragma once
// The ragdolls of the squad's units (and the death of enemies, whenever an
// enemy death is announced).
//
// A unit's ragdoll is collected and switched off when it spawns and for the
// whole roster at the start of each level. A unit caught by a trap gets the
// trap's flag (always true: limp at once); a dead unit or enemy goes limp
// from the pose it had, with no push. Subscriptions, made on enable in this
// order: spawn, level start, trap, unit death, enemy death.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/squad/CharactersFeature.h"

namespace game {

class CharacterRefs;
class EnemyFeature;
class LevelsFeature;
class TrapsFeature;

class RagdollEnablerLogic : public engine::Component {
public:
    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<TrapsFeature> _trapsFeature;
    engine::Weak<EnemyFeature> _enemyFeature;
    engine::Weak<LevelsFeature> _levelsFeature;

    void FillRagdollComponentsIntoCharRefs(const CharacterList& units);
    void RagdollsDisable(const CharacterList& units);
    void RagdollCollidersEnabler(CharacterRefs* unit, bool enable);
    void OnCharacterSpawnedRagdollDisable(CharacterRefs* unit);
    void StartRagdollsDisable();
    void RagdollOn(engine::Object* body);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    std::vector<engine::Subscription> subs_;
};

}  // namespace game
