#pragma once
// Applies the high-contrast comfort option to the board: while
// ComfortSettings.highContrast is on, every cell's looks (normal, under the
// carried unit, merge partner) are swapped for a strong palette (light
// grey, bright yellow, deep blue) that tells them apart without relying on
// subtle shades; off, each cell gets its own looks back. A cell keeps the
// look index it shows across the swap, so a highlight in progress stays.
// The option is checked every frame; the cells are found on the first one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Weak.h"

namespace game {

class FieldCellRefs;

class HighContrastCells : public engine::Component {
public:
    static std::vector<engine::Vec3> Palette();

    void OnUpdate() override;

private:
    struct Cell {
        engine::Weak<FieldCellRefs> cell;
        std::vector<engine::Vec3> designLooks;
    };
    void Apply(bool on);
    Cell* Find(const FieldCellRefs* cell);

    std::vector<Cell> cells_;
    bool applied_ = false;
};

}  // namespace game
