#pragma once
// The merge board's logic, added to a scene whose board holder already
// exists: the object named "MergeBoard" carrying MergeFeature and
// MergeFieldRefs, with its cells below it.
//
// BuildBoardLogic adds, in one building call (so every component finds the
// features it needs when created, whatever order the scene was built in):
//   - on the board holder itself: MergeMoveLogic, BackLightLogic, MergeLogic,
//     in that order (they go off with the holder at the run start and come
//     back on with it at the next level load);
//   - "DragPlane" below the holder: the plane the pointer ray is cast against
//     while a unit is carried. Its top lies at the height of the first cell;
//     it covers the area the settings give, or else the board's carry bounds
//     (verticalBounds along x, horizontalBounds along z) and a margin around
//     them, so a pointer taken past the bounds still gives a drag point. It
//     is a thin solid volume in the lobby scene: the area given must stay
//     clear of the course. It sits on the layer IgnoreRaycast so
//     that ray casts with the default mask (the cell highlight) never meet
//     it, and it is off with the holder during the run;
//   - "Input", a root object: InputFeature and InputLogic. Not under the
//     board: the run needs the generic pointer events while the board is off.
// With no board holder it warns and adds nothing.
//
// BuildBoardDebugTools adds the two debug drag tools; the game scene leaves
// them out.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {
class Scene;
}

namespace content {

struct BoardLogicSettings {
    // InputLogic.zPos: depth, world units in front of the camera, at which the
    // pointer's screen points become world points (the board camera looks at
    // the board from about 10 units away).
    float zPos = 10.f;
    // InputLogic.slideTimer: 0 or more never raises OnResetSlide.
    float slideTimer = 0.f;
    // How far the drag plane reaches past the carry bounds, world units.
    float dragPlaneMargin = 2.f;

    // The drag plane's extent in world x and z (lowest, highest), when the
    // scene gives one (it should cover what the board camera shows, so that
    // a ray from anywhere on the screen meets it); otherwise the carry
    // bounds with the margin above.
    std::optional<engine::Vec2> dragPlaneX = std::nullopt;
    std::optional<engine::Vec2> dragPlaneZ = std::nullopt;
};

void BuildBoardLogic(engine::Scene& scene, const BoardLogicSettings& settings = {});

struct BoardDebugToolsSettings {
    // Layers ObjectMover picks from.
    engine::LayerMask objectMask = engine::PhysicsLayers::MaskOf(engine::PhysicsLayers::kCop);
    // Names of objects that get a GizmosController (each needs a collider).
    std::vector<std::string> gizmoObjects;
};

// An "ObjectMover" root object carrying over the board's drag plane (call it
// after BuildBoardLogic), and a GizmosController on each named object found.
void BuildBoardDebugTools(engine::Scene& scene, const BoardDebugToolsSettings& settings = {});

}  // namespace content
