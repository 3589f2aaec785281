#pragma once
// Pick-up, carry and drop of a unit on the board, driven by the board events
// of InputLogic (MergeFeature.OnButtonDown / OnDrag / OnButtonUp).
//
// While carried, the unit follows the pointer's point on the drag plane,
// limited to the board's bounds, at its own height and 1 world unit further
// along +z than the limited point. On release exactly one of four things
// happens: it is put on a free cell, it goes back to its pick-up position, a
// swap is requested (OnReplace) or a merge is requested (OnMerge); MergeLogic
// carries out the requests.
//
// The release frame: InputLogic first carries the unit to the release point
// (OnDrag), then releases it (OnButtonUp); before the drop the highlight is
// taken again from where the unit now is (BackLightLogic.CellsInteraction),
// so the drop decides from where the finger left the screen. A carry the
// pending highlight reset has cleared stays without highlight.
//
// Must sit on the board holder's object (or below it): it is then off from
// the start of the run until the next level load.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace game {

class InputFeature;
class CharactersFeature;
class MergeFeature;
class FieldCellRefs;
class CharacterRefs;
class BackLightLogic;

class MergeMoveLogic : public engine::Component {
public:
    engine::Weak<InputFeature> _inputFeature;  // found when created; not used
    engine::Weak<CharactersFeature> _charactersFeature;
    engine::Weak<MergeFeature> _mergeFeature;
    engine::Vec3 downPos{0.f};  // position given with the last pick-up; not read
    engine::Vec3 upPos{0.f};    // position given with the last release; not read
    // The carried unit: set at every pick-up and never cleared, so after a
    // drop it names the last carried unit (absent once a merge destroyed it).
    engine::Weak<engine::Object> draggedGO;
    engine::Vec3 draggedGOStartPos{0.f};  // its world position at pick-up

    void OnButtonDown(const engine::Vec3& downPos_, engine::Object* draggedGO_);
    void OnDrag(const engine::Vec3& dragPos, engine::Object* gameObject);
    void OnButtonUp(const engine::Vec3& oldPos, engine::Object* droppedGO);
    // Decides the drop of draggedGO; neither argument is read.
    void DropObject(engine::Object* go, const engine::Vec3& oldPos);
    // (p.x limited to verticalBounds, the carried unit's own y, p.z limited
    // to horizontalBounds + 1).
    engine::Vec3 GetPositionAfterBoundsCorrection(const engine::Vec3& position) const;
    // The last unit in roster order (the carried one excepted) within
    // maxDistanceForInteraction of the carried unit; failing that the last
    // cell in cell order within it; else null. Not the nearest: every match
    // replaces the previous one.
    engine::Object* GetNearestToDropObject() const;
    // The same search over the roster alone, around inputPos, the carried
    // unit included. Nothing calls it.
    engine::Object* GetNearestDragObjects(const engine::Vec3& inputPos) const;
    void ReturnToOldPosition(const engine::Vec3& oldPos);
    void PutOnCell(FieldCellRefs* fieldCellRefs);
    void ClearOldCellCurrentCharacterField(CharacterRefs* characterRefs);
    bool IsMergeable(engine::Object* changedGO) const;
    // True when OnMerge was raised, false when OnReplace was.
    bool TryToMerge(engine::Object* changedGO);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // The highlight, brought up to date from where the unit is dropped (the
    // release point) before the drop reads MergeFeature.currentCell; found
    // when created.
    engine::Weak<BackLightLogic> _backLightLogic;

private:
    CharacterRefs* Dragged() const;
    engine::Subscription onButtonDown_;
    engine::Subscription onButtonUp_;
    engine::Subscription onDrag_;
};

}  // namespace game
