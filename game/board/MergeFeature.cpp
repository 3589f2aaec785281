/*
 * Gives bounds-checked access to the board's cells and switches the board's object on or off.
 */
#include "game/board/MergeFeature.h"

#include "engine/core/Object.h"

namespace game {

void MergeFeature::MergeFeatureEnabler(bool enable) {
    GetObject().SetActive(enable);
}

FieldCellRefs* MergeFeature::Cell(int index) const {
    MergeFieldRefs* refs = mergeFieldRefs.Get();
    // The sign is tested before the cast to size_t, since -1, the index of a unit on no cell,
    // would turn into a huge one.
    if (!refs || index < 0 || index >= static_cast<int>(refs->mergeFieldCells.size())) return nullptr;
    return refs->mergeFieldCells[static_cast<std::size_t>(index)].Get();
}

int MergeFeature::CellCount() const {
    MergeFieldRefs* refs = mergeFieldRefs.Get();
    return refs ? static_cast<int>(refs->mergeFieldCells.size()) : 0;
}

}  // namespace game
