#pragma once
// Carries out the drop's requests: a merge of two units of one tier below
// Tier_7 becomes CharactersFeature.OnCharactersMerged with the cell the
// result goes to, and a swap becomes two OnCharacterReplace events that send
// each unit to the other's cell (carried unit first). Spawning, moving and
// cell registration are SpawnCharactersLogic's. When the run starts it makes
// every unit's movement volume solid and switches its own object off.
//
// Sits on the board holder's own object: switching that object off at the
// run start takes the whole board logic with it, and the level manager's
// MergeFeatureEnabler(true) brings it back on the next level load.
//
// A unit registered on no cell (cell index -1) never costs or duplicates a
// unit:
//  - merge: the result goes to the static unit's cell; when it has none, to
//    the carried unit's cell (which the merge frees anyway); when neither has
//    one, to the first free cell; with no free cell the merge is refused
//    (warning) and both units stay;
//  - swap: the unit that would go to the missing cell of the other goes to
//    the first free cell instead (the carried unit's missing cell is filled
//    first, then the other's); with no free cell the swap is refused
//    (warning) and the carried unit, when it has a cell, is put back on it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace game {

class MergeFeature;
class CharactersFeature;
class LevelsFeature;
class CharacterRefs;
class FieldCellRefs;

class MergeLogic : public engine::Component {
public:
    engine::Weak<MergeFeature> _mergeFeature;
    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<LevelsFeature> _levelsFeature;

    void TryToMerge(engine::Object* draggedGO, engine::Object* staticGO);
    void Replace(engine::Object* first, engine::Object* second);
    // Index of the last cell (in cell order) whose unit is characterRefs; -1
    // when it stands on no cell.
    int GetCellToMergeIndex(CharacterRefs* characterRefs) const;
    // That same last cell, or null. Nothing calls it.
    FieldCellRefs* GetCellToMerge(CharacterRefs* characterRefs) const;
    void MergeStateChange(EnumLevelState levelState);
    // Turns the movement volume of every unit in the roster solid.
    void CharactersColliderEnabler();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    // Free cells in cell order (a destroyed unit leaves its cell free).
    std::vector<int> FreeCells() const;
    engine::Subscription onMerge_;
    engine::Subscription onReplace_;
    engine::Subscription onStateChanged_;
};

}  // namespace game
