#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"
#include "game/board/FieldCellRefs.h"
#include "game/board/MergeFieldRefs.h"
#include "game/board/MergeFieldSettings.h"

namespace game {

// The board holder: the cell list, the board settings and the board events.
class MergeFeature : public engine::Component {
public:
    engine::Weak<MergeFieldRefs> mergeFieldRefs;
    MergeFieldSettings fieldSettings;

    using GO = engine::Object*;
    engine::Event<GO, GO> OnGrabObject;            // grabbed unit, always null
    engine::Event<GO, GO> OnReplace;               // dragged unit, other unit
    engine::Event<GO, GO> OnMerge;                 // dragged unit, other unit
    engine::Event<GO> OnChangeDraggedGO;           // the unit just picked up
    engine::Event<engine::Vec3, GO> OnButtonDown;  // unit position, unit
    engine::Event<engine::Vec3, GO> OnButtonUp;    // position at pick-up, unit
    engine::Event<engine::Vec3, GO> OnDrag;        // pointer point on the drag plane, unit

    // The cell under the held unit; only set during a drag.
    engine::Weak<FieldCellRefs> currentCell;

    // Kept for data; no behaviour reads or raises them.
    engine::Weak<engine::Object> movementCamera;
    engine::Event<GO> OnDropObject;

    // Switches the board holder's object on or off.
    void MergeFeatureEnabler(bool enable);

    // Cell i of the board, or null when out of range or gone.
    FieldCellRefs* Cell(int index) const;
    int CellCount() const;
};

}  // namespace game
