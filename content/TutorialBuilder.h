#pragma once
// The tutorial finger's overlay in the game scene (called from
// BuildGameScene, inside its building call): "Tutorial", a root of its own
// built after the other widgets so that it draws over them, with
// TutorialLogic and, below it, "TutorialPanel" holding
//   - "FingerStart" and "FingerEnd": the running hint's two points (layout
//     only), from tutorial.json, relative to the bottom centre;
//   - "FingerLine": the swipe line between them;
//   - "RunningText" just above the line, over the lower middle of the run
//     view; "MergeText" under the level text, above the board, clear of the
//     top corners and of the bottom row;
//   - "Finger": the pointing hand, its layout's pivot on the fingertip.
// Nothing on the overlay catches the pointer: a press goes through to the
// board or the game below.
namespace engine {
class Scene;
}

namespace content {

struct TutorialLayout;

void BuildTutorial(engine::Scene& scene, const TutorialLayout& layout);

}  // namespace content
