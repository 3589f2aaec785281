/*
 * Turns three subscriptions into cell colours. The dragged-object event sets the carried unit, a
 * drag event casts a ray down from it to find the cell beneath, and a release schedules the reset.
 * CellsInteraction and ResetCells both paint through ChangeBackLight and share
 * MergeFeature.currentCell, which the first sets and the second clears.
 */
#include "game/board/BackLightLogic.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshLook.h"
#include "game/board/InputFeature.h"
#include "game/board/MergeFeature.h"
#include "game/squad/CharacterRefs.h"

namespace game {

void BackLightLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _inputFeature = scene.FindObjectOfType<InputFeature>();
    _mergeFeature = scene.FindObjectOfType<MergeFeature>();
}

void BackLightLogic::OnEnabled() {
    // A feature that OnCreated did not find is skipped, and its events stay unheard, as this class
    // has no later lookup.
    if (InputFeature* input = _inputFeature.Get()) {
        onDrag_ = input->OnDrag.Subscribe(
            [this](engine::Vec3 p, engine::Vec3 d, bool moved) { CellsInteraction(p, d, moved); });
        onButtonUp_ = input->OnButtonUp.Subscribe([this](engine::Vec3 p) { DeactivateCells(p); });
    }
    if (MergeFeature* merge = _mergeFeature.Get())
        onChangeDraggedGO_ =
            merge->OnChangeDraggedGO.Subscribe([this](engine::Object* go) { ChangeCurrentCharacterGO(go); });
}

void BackLightLogic::OnDisabled() {
    onDrag_.Reset();
    onButtonUp_.Reset();
    onChangeDraggedGO_.Reset();
    // The routines end with the component; their reset must not be lost.
    if (pendingResets_ > 0) {
        // One ResetCells stands in for however many routines were waiting, since it covers the
        // whole field.
        pendingResets_ = 0;
        ResetCells();
    }
}

void BackLightLogic::CellsInteraction(const engine::Vec3& inputPos, const engine::Vec3& delta,
                                      bool isDragged) {
    engine::Object* carried = currentCharacterGO.Get();
    MergeFeature* merge = _mergeFeature.Get();
    if (!carried || !merge) return;
    engine::RaycastHit hit;
    auto* physics = GetScene().GetSystem<engine::PhysicsWorld>();
    if (physics &&
        physics->Raycast(carried->Position() + engine::Vec3(0.f, kRayLift, 0.f), engine::Vec3(0.f, -1.f, 0.f),
                         kRayLength, engine::PhysicsLayers::kDefaultRaycastLayers, hit)) {
        engine::Object* hitObject = hit.object.Get();
        if (FieldCellRefs* cell = hitObject ? hitObject->GetComponent<FieldCellRefs>() : nullptr) {
            ChangeBackLight(cell, IsHaveMergeableObject(cell) ? 2 : 1);
            if (!merge->currentCell) merge->currentCell = cell;
            // The cell just left goes to look 0 before currentCell moves on; the loop below then
            // raises it to 2 if it holds a merge partner.
            if (merge->currentCell.Get() != cell) {
                ChangeBackLight(merge->currentCell.Get(), 0);
                merge->currentCell = cell;
            }
        }
    }
    // Off the board currentCell keeps the last cell the unit was over.
    if (const MergeFieldRefs* refs = merge->mergeFieldRefs.Get())
        for (const auto& c : refs->mergeFieldCells) {
            FieldCellRefs* cell = c.Get();
            // The current cell is skipped because this loop chooses only between looks 0 and 2 and
            // would wipe its look 1.
            if (!cell || cell == merge->currentCell.Get()) continue;
            ChangeBackLight(cell, IsHaveMergeableObject(cell) ? 2 : 0);
        }
}

bool BackLightLogic::IsHaveMergeableObject(FieldCellRefs* fieldCellRefs) const {
    const engine::Object* carriedGO = currentCharacterGO.Get();
    const CharacterRefs* carried = carriedGO ? carriedGO->GetComponent<CharacterRefs>() : nullptr;
    const CharacterRefs* unit = fieldCellRefs ? fieldCellRefs->currentCharacter.Get() : nullptr;
    // Without the identity test, a cell that still lists the carried unit would count it as its
    // own partner.
    return carried && unit && unit != carried && unit->characterType != kTopTier &&
           unit->characterType == carried->characterType;
}

void BackLightLogic::ChangeBackLight(FieldCellRefs* cellRefs, int stateIndex) {
    if (!cellRefs) return;
    engine::MeshLook* look = cellRefs->meshRnd.Get();
    if (!look) return;
    // With two materials, index 2 is refused and the cell keeps its present colour.
    if (stateIndex < 0 || stateIndex >= static_cast<int>(cellRefs->materials.size())) {
        engine::log::Warning("Cell '" + cellRefs->GetObject().Name() + "' has no look " +
                             std::to_string(stateIndex));
        return;
    }
    look->colour = cellRefs->materials[static_cast<std::size_t>(stateIndex)];
}

void BackLightLogic::DeactivateCells(const engine::Vec3& inputPos) {
    // Counts the resets still waiting, for OnDisabled. Releases at 0 s and 0.03 s raise it to 2;
    // the resets near 0.04 s and 0.07 s bring it back to 0.
    ++pendingResets_;
    StartRoutine(DeactivateDelay());
}

engine::Routine BackLightLogic::DeactivateDelay() {
    co_await engine::WaitSeconds(kResetDelay);
    if (pendingResets_ > 0) --pendingResets_;
    ResetCells();
}

void BackLightLogic::ResetCells() {
    MergeFeature* merge = _mergeFeature.Get();
    if (merge)
        if (const MergeFieldRefs* refs = merge->mergeFieldRefs.Get())
            for (const auto& c : refs->mergeFieldCells) ChangeBackLight(c.Get(), 0);
    if (merge) merge->currentCell.Reset();
    // The carried unit is dropped even when the merge feature or its cell list is missing.
    currentCharacterGO.Reset();
}

void BackLightLogic::ChangeCurrentCharacterGO(engine::Object* charGO) {
    // Null makes CellsInteraction return early; colours already painted stay until a reset.
    currentCharacterGO = charGO;
}

}  // namespace game
