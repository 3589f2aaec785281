#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/squad/CharacterRefs.h"
#include "game/squad/CharactersBodiesSettings.h"

namespace engine {
class RigidBody;
}

namespace game {

using CharacterList = std::vector<engine::Weak<CharacterRefs>>;

// The squad holder: the roster lists, the body templates and the squad events.
class CharactersFeature : public engine::Component {
public:
    // Events, in declaration order.
    // The saved tiers; a handler may fold a too-long list in place.
    engine::Event<std::vector<int>&> OnSpawnCharactersAtStart;
    // dragged unit, static unit, cell index of the static unit (-1: no cell)
    engine::Event<CharacterRefs*, CharacterRefs*, int> OnCharactersMerged;
    engine::Event<CharacterRefs*, int> OnCharacterReplace;
    engine::Event<CharacterRefs*> OnCharacterSpawned;
    engine::Event<> AllCharactersSpawned;
    engine::Event<> OnFightBeginned;
    engine::Event<CharacterRefs*, float> OnHit;
    engine::Event<engine::Object*> OnDeath;
    engine::Event<> AllCharactersIsDead;
    // A single query slot: health limit -> the units at or below it.
    engine::QuerySlot<std::vector<CharacterRefs*>(float)> GetCharactersBelowHealth;

    int savedTier = 1;  // counted from 1: dead units of tier value >= savedTier - 1 are kept
    float spawnZoneRadius = 0.f;
    int charactersCountToSpawnAtStart = 0;
    engine::TemplateRef characterPrefab;
    int charactersWeaponForce = 1;
    CharactersBodiesSettings charactersBodiesSettings;
    engine::TemplateRef trailPrefab;
    engine::Weak<engine::Object> squadParentTransform;
    engine::Weak<engine::Object> squadTarget;
    engine::Weak<engine::RigidBody> squadParentRigBody;
    CharacterList characters;
    CharacterList charactersForSave;
    CharacterList alliesOnLevelCharacters;
};

}  // namespace game
