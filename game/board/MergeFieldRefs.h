#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Weak.h"
#include "game/board/FieldCellRefs.h"

namespace game {

// On the board holder: the cells, in the board tree's hierarchy order, which
// fixes every cell index (saved squad order, spawn and merge targets).
class MergeFieldRefs : public engine::Component {
public:
    std::vector<engine::Weak<FieldCellRefs>> mergeFieldCells;

    // A fresh list of the cells on this object and its active descendants,
    // depth first, parents before children.
    void FillCellsList() {
        mergeFieldCells.clear();
        for (FieldCellRefs* c : GetObject().GetComponentsInChildren<FieldCellRefs>())
            mergeFieldCells.emplace_back(c);
    }
    void OnCreated() override { FillCellsList(); }
};

}  // namespace game
