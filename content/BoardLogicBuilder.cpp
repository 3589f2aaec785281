/*
 * Equips an existing merge board with its logic, a thin box for the pointer ray and a separate
 * input object, and can add debug tools on top. BuildBoardLogic checks the holder through
 * FindBoard, sizes the box from the settings or the board's own bounds, then hands its collider to
 * InputLogic. BuildBoardDebugTools finds that same box again by name, which is why both functions
 * share the name constants.
 */
#include "content/BoardLogicBuilder.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/board/BackLightLogic.h"
#include "game/board/GizmosController.h"
#include "game/board/InputFeature.h"
#include "game/board/InputLogic.h"
#include "game/board/MergeFeature.h"
#include "game/board/MergeLogic.h"
#include "game/board/MergeMoveLogic.h"
#include "game/board/ObjectMover.h"

namespace content {

namespace {
constexpr const char* kBoardName = "MergeBoard";
constexpr const char* kDragPlaneName = "DragPlane";
constexpr float kDragPlaneThickness = 0.02f;

// Runs before BeginBuild, so a missing or incomplete holder ends the function with no build left
// open. The callers' later uses of MergeFeature rely on the check made here.
engine::Object* FindBoard(engine::Scene& scene) {
    engine::Object* board = scene.FindObject(kBoardName, true);
    if (!board || !board->GetComponent<game::MergeFeature>() ||
        !board->GetComponent<game::MergeFieldRefs>()) {
        engine::log::Warning(
            "No board holder \"MergeBoard\" with MergeFeature and MergeFieldRefs: no board logic added");
        return nullptr;
    }
    return board;
}

// The cells' height: the drag plane's top lies there.
float BoardHeight(const engine::Object& board) {
    // Tries the first listed cell, then the first direct child that carries FieldCellRefs, and
    // last the holder's own height, so an empty list or a null first entry still gives a value.
    const auto* refs = board.GetComponent<game::MergeFieldRefs>();
    if (refs && !refs->mergeFieldCells.empty())
        if (const game::FieldCellRefs* cell = refs->mergeFieldCells.front().Get())
            return cell->GetObject().Position().y;
    for (std::size_t i = 0; i < board.ChildCount(); ++i)
        if (board.Child(i).GetComponent<game::FieldCellRefs>()) return board.Child(i).Position().y;
    return board.Position().y;
}
}  // namespace

void BuildBoardLogic(engine::Scene& scene, const BoardLogicSettings& settings) {
    engine::Object* board = FindBoard(scene);
    if (!board) return;
    scene.BeginBuild();
    board->AddComponent<game::MergeMoveLogic>();
    board->AddComponent<game::BackLightLogic>();
    board->AddComponent<game::MergeLogic>();

    // The plane's extent in world x and z: as given, or the carry bounds and
    // the margin around them.
    const game::MergeFieldSettings& field = board->GetComponent<game::MergeFeature>()->fieldSettings;
    const float m = std::max(settings.dragPlaneMargin, 0.f);
    // The margin widens the board's bounds but not an extent given in the settings: bounds (-3, 3)
    // with margin 2 become (-5, 5), while a given (-4, 4) stays as it is. A negative margin counts
    // as 0.
    const engine::Vec2 xs = settings.dragPlaneX.value_or(field.verticalBounds + engine::Vec2(-m, m));
    const engine::Vec2 zs = settings.dragPlaneZ.value_or(field.horizontalBounds + engine::Vec2(-m, m));
    // Sorted so that a given pair may come in either order; the box size below needs x1 - x0 and
    // z1 - z0 not to be negative.
    const float x0 = std::min(xs.x, xs.y), x1 = std::max(xs.x, xs.y);
    const float z0 = std::min(zs.x, zs.y), z1 = std::max(zs.x, zs.y);
    engine::Object& plane = board->AddChild(kDragPlaneName);
    plane.SetLayer(engine::PhysicsLayers::kIgnoreRaycast);
    plane.SetPosition({(x0 + x1) * 0.5f, BoardHeight(*board), (z0 + z1) * 0.5f});
    // The box centre is lowered by half the thickness, 0.01, which puts its top face exactly at
    // the object's height. An extent of zero is raised to 0.02 so the box never becomes flat.
    auto& planeCollider = plane.AddComponent<engine::BoxCollider>(
        engine::Vec3(std::max(x1 - x0, kDragPlaneThickness), kDragPlaneThickness,
                     std::max(z1 - z0, kDragPlaneThickness)),
        engine::Vec3(0.f, -kDragPlaneThickness * 0.5f, 0.f));

    engine::Object& input = scene.CreateObject("Input");
    input.AddComponent<game::InputFeature>();
    auto& logic = input.AddComponent<game::InputLogic>();
    logic.zPos = settings.zPos;
    logic.slideTimer = settings.slideTimer;
    // InputLogic gets a plain pointer to the collider made above, so the plane has to be built
    // first.
    logic.movePlane = &planeCollider;
    scene.EndBuild();
}

void BuildBoardDebugTools(engine::Scene& scene, const BoardDebugToolsSettings& settings) {
    scene.BeginBuild();
    auto& mover = scene.CreateObject("ObjectMover").AddComponent<game::ObjectMover>();
    mover.objectMask = settings.objectMask;
    // If the board or its plane is not found, movePlane keeps its default and the mover is still
    // created.
    if (engine::Object* board = scene.FindObject(kBoardName, true))
        if (engine::Object* plane = board->FindChild(kDragPlaneName))
            mover.movePlane = plane->GetComponent<engine::Collider>();
    for (const std::string& name : settings.gizmoObjects) {
        if (engine::Object* target = scene.FindObject(name, true))
            target->AddComponent<game::GizmosController>();
        else
            engine::log::Warning("No object \"" + name + "\" for a GizmosController");
    }
    scene.EndBuild();
}

}  // namespace content
