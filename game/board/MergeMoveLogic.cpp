/*
 * Carries a unit from pick-up to drop and decides what the drop means. OnButtonDown stores the
 * unit and its position, OnDrag moves it, and OnButtonUp refreshes the highlight and calls
 * DropObject. The stored draggedGO is the state shared by all these steps: the handlers also
 * receive an object, but moving and dropping work on the stored one. A plain move is finished
 * here, including the cell registration, while swaps and merges leave as events on MergeFeature.
 */
#include "game/board/MergeMoveLogic.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "game/board/BackLightLogic.h"
#include "game/board/BoundsLimit.h"
#include "game/board/InputFeature.h"
#include "game/board/MergeFeature.h"
#include "game/squad/CharactersFeature.h"

namespace game {

namespace {
// Keeps isLifted and the animator flag in step. A null object or one that is not a unit is
// ignored, so callers need not test first.
void SetGrabbed(engine::Object* unit, bool grabbed) {
    CharacterRefs* refs = unit ? unit->GetComponent<CharacterRefs>() : nullptr;
    if (!refs) return;
    refs->isLifted = grabbed;
    if (auto* animator = refs->animator.Get()) animator->SetBool("IsGrabbed", grabbed);
}
}  // namespace

void MergeMoveLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _inputFeature = scene.FindObjectOfType<InputFeature>();
    _charactersFeature = scene.FindObjectOfType<CharactersFeature>();
    _mergeFeature = scene.FindObjectOfType<MergeFeature>();
    _backLightLogic = scene.FindObjectOfType<BackLightLogic>();
}

void MergeMoveLogic::OnEnabled() {
    MergeFeature* merge = _mergeFeature.Get();
    if (!merge) return;
    onButtonDown_ =
        merge->OnButtonDown.Subscribe([this](engine::Vec3 p, engine::Object* go) { OnButtonDown(p, go); });
    onButtonUp_ =
        merge->OnButtonUp.Subscribe([this](engine::Vec3 p, engine::Object* go) { OnButtonUp(p, go); });
    onDrag_ = merge->OnDrag.Subscribe([this](engine::Vec3 p, engine::Object* go) { OnDrag(p, go); });
}

void MergeMoveLogic::OnDisabled() {
    onButtonDown_.Reset();
    onButtonUp_.Reset();
    onDrag_.Reset();
}

CharacterRefs* MergeMoveLogic::Dragged() const {
    engine::Object* go = draggedGO.Get();
    return go ? go->GetComponent<CharacterRefs>() : nullptr;
}

void MergeMoveLogic::OnButtonDown(const engine::Vec3& downPos_, engine::Object* draggedGO_) {
    downPos = downPos_;
    // Stored before the null test, so a press without a unit empties the reference and the drags
    // that follow do nothing.
    draggedGO = draggedGO_;
    if (!draggedGO_) return;
    // Taken before the events go out and before any drag moves the unit, since a failed drop
    // returns it to exactly this point.
    draggedGOStartPos = draggedGO_->Position();
    if (MergeFeature* merge = _mergeFeature.Get()) {
        merge->OnChangeDraggedGO.Raise(draggedGO_);
        merge->OnGrabObject.Raise(draggedGO_, nullptr);
    }
    SetGrabbed(draggedGO.Get(), true);
}

void MergeMoveLogic::OnDrag(const engine::Vec3& dragPos, engine::Object* gameObject) {
    engine::Object* dragged = draggedGO.Get();
    if (!dragged) return;
    dragged->SetPosition(GetPositionAfterBoundsCorrection(dragPos));
}

engine::Vec3 MergeMoveLogic::GetPositionAfterBoundsCorrection(const engine::Vec3& position) const {
    const MergeFeature* merge = _mergeFeature.Get();
    const engine::Object* dragged = draggedGO.Get();
    // The height comes from the unit itself, so a drag never raises or lowers it; the pointer's y
    // serves only when no unit is carried.
    const float y = dragged ? dragged->Position().y : position.y;
    if (!merge) return {position.x, y, position.z + 1.f};
    const float x = LimitToBounds(position.x, merge->fieldSettings.verticalBounds);
    const float z = LimitToBounds(position.z, merge->fieldSettings.horizontalBounds);
    // The step of 1 is added after limiting, so the unit can stand 1 beyond the upper z bound.
    // With x bounds -3 to 3, z bounds -4 to 6 and a unit at height 0.5, the point (5, 0, 9) gives
    // (3, 0.5, 7).
    return {x, y, z + 1.f};
}

void MergeMoveLogic::OnButtonUp(const engine::Vec3& oldPos, engine::Object* droppedGO) {
    upPos = oldPos;
    // Done before the test below, so the released unit loses its grabbed state even when draggedGO
    // is already gone.
    SetGrabbed(droppedGO, false);
    if (!draggedGO) return;
    // The unit may have moved in this frame (to the release point) after the
    // highlight was last worked out: the cell under it is taken again first.
    if (BackLightLogic* light = _backLightLogic.Get(); light && light->IsEnabled())
        light->CellsInteraction(upPos, engine::Vec3(0.f), false);
    DropObject(droppedGO, oldPos);
}

void MergeMoveLogic::DropObject(engine::Object* go, const engine::Vec3& oldPos) {
    MergeFeature* merge = _mergeFeature.Get();
    if (!merge) return;
    // The highlighted cell takes precedence over a cell found by distance, which is only a
    // fallback. A unit within reach outranks both: with one present the drop becomes a swap or a
    // merge, whatever cell is set.
    FieldCellRefs* cell = merge->currentCell.Get();
    engine::Object* target = GetNearestToDropObject();
    CharacterRefs* other = nullptr;
    if (target) {
        if (!cell) cell = target->GetComponent<FieldCellRefs>();
        other = target->GetComponent<CharacterRefs>();
    } else if (!cell) {
        // Neither a highlighted cell nor anything within reach: the unit goes back, and its cell
        // registration was never touched.
        ReturnToOldPosition(draggedGOStartPos);
        return;
    }
    if (cell && !other) {
        PutOnCell(cell);
        return;
    }
    if (!other) return;
    engine::Object* otherGO = &other->GetObject();
    // Units of different tiers, or two of the top tier, swap places instead of merging.
    if (!IsMergeable(otherGO)) {
        merge->OnReplace.Raise(draggedGO.Get(), otherGO);
        return;
    }
    TryToMerge(otherGO);
}

engine::Object* MergeMoveLogic::GetNearestToDropObject() const {
    const MergeFeature* merge = _mergeFeature.Get();
    const engine::Object* dragged = draggedGO.Get();
    if (!merge || !dragged) return nullptr;
    const float r = merge->fieldSettings.maxDistanceForInteraction;
    // The carried unit's own position is the centre, so the extra 1 along z from the drag counts
    // in each distance, as does any difference in height.
    const engine::Vec3 p = dragged->Position();
    engine::Object* result = nullptr;
    if (const MergeFieldRefs* refs = merge->mergeFieldRefs.Get())
        for (const auto& c : refs->mergeFieldCells)
            if (FieldCellRefs* cell = c.Get();
                cell && engine::math::Distance(cell->GetObject().Position(), p) <= r)
                result = &cell->GetObject();
    // Units are searched after the cells and overwrite the result, so a unit standing on a cell
    // within reach is returned rather than the cell. With a radius of 1 and units at distances 0.2
    // and 0.9 in that roster order, the second is the result.
    if (const CharactersFeature* characters = _charactersFeature.Get())
        for (const auto& u : characters->characters) {
            CharacterRefs* unit = u.Get();
            // The carried unit is at distance 0 from itself and would otherwise match at every
            // drop.
            if (!unit || &unit->GetObject() == dragged) continue;
            if (engine::math::Distance(unit->GetObject().Position(), p) <= r) result = &unit->GetObject();
        }
    return result;
}

engine::Object* MergeMoveLogic::GetNearestDragObjects(const engine::Vec3& inputPos) const {
    const MergeFeature* merge = _mergeFeature.Get();
    const CharactersFeature* characters = _charactersFeature.Get();
    if (!merge || !characters) return nullptr;
    const float r = merge->fieldSettings.maxDistanceForInteraction;
    engine::Object* result = nullptr;
    for (const auto& u : characters->characters)
        if (CharacterRefs* unit = u.Get();
            unit && engine::math::Distance(unit->GetObject().Position(), inputPos) <= r)
            result = &unit->GetObject();
    return result;
}

// Moves the unit only; the cell it is registered on stays as it was.
void MergeMoveLogic::ReturnToOldPosition(const engine::Vec3& oldPos) {
    if (engine::Object* dragged = draggedGO.Get()) dragged->SetPosition(oldPos);
}

void MergeMoveLogic::PutOnCell(FieldCellRefs* fieldCellRefs) {
    CharacterRefs* unit = Dragged();
    if (!unit || !fieldCellRefs) return;
    // Another unit holds the cell, so the carried one goes back. A unit dropped on its own cell
    // passes this test and is set down again.
    if (CharacterRefs* holder = fieldCellRefs->currentCharacter.Get(); holder && holder != unit) {
        ReturnToOldPosition(draggedGOStartPos);
        return;
    }
    unit->GetObject().SetPosition(fieldCellRefs->GetObject().Position() +
                                  engine::Vec3(0.f, unit->groundOffset, 0.f));
    // Must come before the new registration: when a unit is put back on its own cell, clearing
    // afterwards would wipe the entry just made and leave the cell looking free.
    ClearOldCellCurrentCharacterField(unit);
    fieldCellRefs->currentCharacter = unit;
}

void MergeMoveLogic::ClearOldCellCurrentCharacterField(CharacterRefs* characterRefs) {
    const MergeFeature* merge = _mergeFeature.Get();
    const MergeFieldRefs* refs = merge ? merge->mergeFieldRefs.Get() : nullptr;
    if (!refs || !characterRefs) return;
    // Stops at the first match, which relies on a unit being registered on one cell at most.
    // PutOnCell keeps to that by clearing before it registers.
    for (const auto& c : refs->mergeFieldCells)
        if (FieldCellRefs* cell = c.Get(); cell && cell->currentCharacter.Get() == characterRefs) {
            cell->currentCharacter.Reset();
            return;
        }
}

// The same tier rule is checked again in MergeLogic::TryToMerge, so a change to one has to be made
// in the other, or merges requested here would be dropped there.
bool MergeMoveLogic::IsMergeable(engine::Object* changedGO) const {
    const CharacterRefs* unit = Dragged();
    const CharacterRefs* other = changedGO ? changedGO->GetComponent<CharacterRefs>() : nullptr;
    return unit && other && other->characterType == unit->characterType && other->characterType != kTopTier;
}

bool MergeMoveLogic::TryToMerge(engine::Object* changedGO) {
    MergeFeature* merge = _mergeFeature.Get();
    // DropObject has already made this test, so its calls end in OnMerge; the OnReplace path
    // serves callers that have not.
    if (IsMergeable(changedGO)) {
        if (merge) merge->OnMerge.Raise(draggedGO.Get(), changedGO);
        return true;
    }
    if (merge) merge->OnReplace.Raise(draggedGO.Get(), changedGO);
    return false;
}

}  // namespace game
