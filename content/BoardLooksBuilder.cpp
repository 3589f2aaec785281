/*
 * Builds the visible boxes of the board under a separate root object, copying each cell's position
 * once. A cell is matched to its box by the name "Cell_" and its index, and its FieldCellRefs then
 * points at the new mesh. The ground box takes its place and size from the layout alone.
 */
#include "content/BoardLooksBuilder.h"

#include <string>

#include "content/SceneLayout.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/MeshLook.h"
#include "game/board/FieldCellRefs.h"

namespace content {

namespace {
constexpr const char* kHolderName = "MergeBoard";
constexpr const char* kBoardLooksName = "MergeBoardLooks";
}  // namespace

void BuildBoardLooks(engine::Scene& scene, const SceneLayout& layout) {
    engine::Object* board = scene.FindObject(kHolderName, true);
    if (!board) {
        engine::log::Warning("No board holder \"MergeBoard\": the board has no looks");
        return;
    }
    scene.BeginBuild();
    engine::Object& looks = scene.CreateObject(kBoardLooksName);
    looks.SetPosition(board->Position());
    for (int i = 0; i < SceneLayout::kCells; ++i) {
        const std::string name = "Cell_" + std::to_string(i);
        engine::Object* cell = board->FindChild(name);
        // A missing cell leaves a gap, and the later ones keep their own index and name.
        if (!cell) continue;
        engine::Object& look = looks.AddChild(name);
        // Position is copied rather than inherited, because the box hangs under the looks object
        // and not under the cell.
        look.SetPosition(cell->Position());
        auto& mesh = look.AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Box, layout.cellLooks[0],
                                                         layout.cellSize);
        // A cell without FieldCellRefs still gets its box, but nothing points to it.
        if (auto* refs = cell->GetComponent<game::FieldCellRefs>()) refs->meshRnd = &mesh;
    }
    engine::Object& ground = looks.AddChild("BoardGround");
    ground.SetPosition(layout.groundCenter);
    ground.AddComponent<engine::MeshLook>(engine::MeshLook::Shape::Box, layout.groundColour,
                                          layout.groundSize);
    scene.EndBuild();
}

}  // namespace content
