#pragma once
// Cell highlight while a unit is carried, and the upkeep of
// MergeFeature.currentCell (the cell under the carried unit) for the drop.
//
// Looks (FieldCellRefs.materials index): 0 normal; 1 the cell under the
// carried unit when it holds no merge partner; 2 every cell holding a merge
// partner, the one under the carried unit included. A merge partner is a unit
// other than the carried one, of its tier, where that tier is not Tier_7.
//
// Order: the highlight follows the generic drag (InputFeature.OnDrag), which
// runs before the board pick-up in the same frame, so it starts on the frame
// after a pick-up. Every generic release starts a reset that, 0.04 s later,
// puts every cell back to look 0 and clears currentCell and the carried unit;
// the drop of the release frame therefore still sees currentCell (which
// MergeMoveLogic has this component take again from the release point). A pick-up
// within those 0.04 s loses its carried unit to the pending reset and shows no
// highlight for that carry.
//
// A reset still pending when the component is switched off (the board goes
// off at the run start) is done at once, so the board never comes back on
// with a stale highlight.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"

namespace game {

class InputFeature;
class MergeFeature;
class FieldCellRefs;

class BackLightLogic : public engine::Component {
public:
    // Delay between a release and the reset, seconds.
    static constexpr float kResetDelay = 0.04f;
    // Reach of the downward ray from the carried unit, world units.
    static constexpr float kRayLength = 100.f;
    // The ray starts this far above the unit's origin: a unit standing with
    // its origin on the cell's top face (no ground offset) would otherwise
    // start the ray on that face, which does not count as a hit.
    static constexpr float kRayLift = 0.01f;

    engine::Weak<InputFeature> _inputFeature;
    engine::Weak<MergeFeature> _mergeFeature;
    engine::Weak<engine::Object> currentCharacterGO;  // the carried unit

    // On every generic drag frame; the arguments are not read.
    void CellsInteraction(const engine::Vec3& inputPos, const engine::Vec3& delta, bool isDragged);
    bool IsHaveMergeableObject(FieldCellRefs* fieldCellRefs) const;
    // Shows look stateIndex of the cell (an index the cell lacks is a warning).
    void ChangeBackLight(FieldCellRefs* cellRefs, int stateIndex);
    // On every generic release; the argument is not read.
    void DeactivateCells(const engine::Vec3& inputPos);
    engine::Routine DeactivateDelay();
    void ChangeCurrentCharacterGO(engine::Object* charGO);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void ResetCells();
    int pendingResets_ = 0;
    engine::Subscription onDrag_;
    engine::Subscription onButtonUp_;
    engine::Subscription onChangeDraggedGO_;
};

}  // namespace game
