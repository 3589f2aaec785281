#include "game/board/HighContrastCells.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/render/MeshLook.h"
#include "game/board/FieldCellRefs.h"
#include "game/comfort/ComfortFeature.h"

namespace game {

namespace {
// Light, yellow and deep blue: apart in lightness as well as in hue.
constexpr float kPalette[3][3] = {{0.86f, 0.89f, 0.95f}, {1.f, 0.8f, 0.f}, {0.f, 0.42f, 1.f}};
}  // namespace

std::vector<engine::Vec3> HighContrastCells::Palette() {
    std::vector<engine::Vec3> out;
    for (const auto& c : kPalette) out.emplace_back(c[0], c[1], c[2]);
    return out;
}

HighContrastCells::Cell* HighContrastCells::Find(const FieldCellRefs* cell) {
    for (Cell& c : cells_)
        if (c.cell.Get() == cell) return &c;
    return nullptr;
}

void HighContrastCells::OnUpdate() {
    std::erase_if(cells_, [](const Cell& c) { return !c.cell; });
    const bool on = ComfortFeature::Of(GetScene()).highContrast;
    // The board's cells belong to the scene: found once, on the first frame
    // (or again should every one of them be gone).
    bool fresh = false;
    if (cells_.empty())
        for (FieldCellRefs* cell : GetScene().FindObjectsOfType<FieldCellRefs>())
            if (!Find(cell)) {
                cells_.push_back({cell, cell->materials});
                fresh = true;
            }
    if (on != applied_ || fresh) Apply(on);
}

void HighContrastCells::Apply(bool on) {
    applied_ = on;
    for (Cell& c : cells_) {
        FieldCellRefs* cell = c.cell.Get();
        const std::vector<engine::Vec3> looks = on ? Palette() : c.designLooks;
        engine::MeshLook* mesh = cell->meshRnd.Get();
        // The look index the cell shows now, carried into the new looks.
        int shown = -1;
        for (std::size_t k = 0; mesh && k < cell->materials.size(); ++k)
            if (cell->materials[k] == mesh->colour) shown = static_cast<int>(k);
        std::vector<engine::Vec3> next = c.designLooks;
        for (std::size_t k = 0; k < next.size() && k < looks.size(); ++k) next[k] = looks[k];
        cell->materials = next;
        if (mesh && shown >= 0 && shown < static_cast<int>(next.size()))
            mesh->colour = next[static_cast<std::size_t>(shown)];
    }
}

}  // namespace game
