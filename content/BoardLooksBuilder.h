#pragma once
// The merge board's looks: the cells' and the slab's meshes on an object of
// their own, "MergeBoardLooks", a root beside the board holder. The holder
// keeps the cells (their colliders and FieldCellRefs), the slab's collider
// and the drag plane, and goes off when the run starts; the looks stay on as
// scenery the squad runs away from, so nothing pops at the start and nothing
// solid is left on the course.
//
// Each cell's FieldCellRefs.meshRnd is pointed at its look here, so the cell
// highlight keeps colouring the board the player sees. Call it after the
// board holder is built and before the cells are created (inside the same
// building call), so that the cells keep the look given here.
namespace engine {
class Scene;
}

namespace content {

struct SceneLayout;

void BuildBoardLooks(engine::Scene& scene, const SceneLayout& layout);

}  // namespace content
