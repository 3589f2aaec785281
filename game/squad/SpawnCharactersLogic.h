#pragma once
// Creates every unit of the squad: the saved squad on the board at level
// load, the merge result, swap placement, bought "+1" units and bonus units
// beside the unit that collected the bonus. Sits on the CharactersFeature's
// object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"

namespace game {

class CharactersFeature;
class CharacterRefs;
class MergeFeature;
class LevelsFeature;
class Buttons;

class SpawnCharactersLogic : public engine::Component {
public:
    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<MergeFeature> _mergeFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<Buttons> _buttons;
    int _index = -1;  // side of the next bonus unit; flips before every bonus spawn

    void SpawnCharactersAtStart(std::vector<int>& charactersId);
    std::vector<int>& GetCountSquadCorrector(std::vector<int>& charactersId);
    void SpawnCharacter(int characterId, int index, bool fromStart);
    void SpawnCharacter(int characterId, engine::Object& activator);
    void InstantiateEquipment(CharacterRefs& charRefs);
    void InstantiateWeapon(CharacterRefs& charRefs);
    void SpawnNewCharacterAfterMerge(CharacterRefs* draggedCharRefs, CharacterRefs* staticCharRefs,
                                     int cellIndex);
    void CharacterReplace(CharacterRefs* charRefs, int cellIndex);
    void AddNewUnitsFromBonus(int count, engine::Object* activator);
    void SpawnPlusOneButton();
    int GetEmptyCellIndex() const;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // The new unit under the level's squad parent, or null when the tier or
    // the level is missing (a warning says which).
    CharacterRefs* InstantiateBody(int characterId);
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
