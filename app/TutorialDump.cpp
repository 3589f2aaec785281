// The tutorial finger's and the moving props' sections of the state dump.
#include "app/StateDump.h"
#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "game/course/LookAtPosition.h"
#include "game/course/LookAtTransformMover.h"
#include "game/course/RollingBarrel.h"
#include "game/squad/CharacterRefs.h"
#include "game/tutorial/TutorialLogic.h"

namespace app {

namespace tutorial_dump {
Json Point(const engine::Vec3& p) {
    return {p.x, p.y, p.z};
}
Json ScreenPoint(const engine::Vec3& p) {
    return {p.x, p.y};
}

void DumpTutorial(engine::Scene& scene, Json& j) {
    auto* tutorial = scene.FindObjectOfType<game::TutorialLogic>();
    if (!tutorial) return;
    const engine::Object* panel = tutorial->tutorialPanel.Get();
    const bool shown = panel && panel->ActiveInHierarchy();
    Json t;
    t["panel"] = shown;
    // The hint on screen: "merge", "running", or null while none plays.
    if (!shown)
        t["hint"] = nullptr;
    else
        t["hint"] = tutorial->tutorialRunningStarted ? "running"
                                                     : (tutorial->mergeTutorialStarted ? "merge" : nullptr);
    t["finger"] = ScreenPoint(tutorial->FingerPosition());
    t["mergeTutorialComplete"] = tutorial->mergeTutorialComplete;
    // The merge hint's stroke, newest unit first (screen pixels), or null
    // with fewer than two units.
    game::CharacterRefs *newest = nullptr, *before = nullptr;
    engine::Camera* camera = engine::Camera::Main(scene);
    if (camera && tutorial->MergePair(newest, before))
        t["mergeStroke"] = {ScreenPoint(camera->WorldToScreenPoint(newest->GetObject().Position())),
                            ScreenPoint(camera->WorldToScreenPoint(before->GetObject().Position()))};
    else
        t["mergeStroke"] = nullptr;
    j["tutorial"] = t;
}

void DumpMarker(engine::Scene& scene, Json& j) {
    const game::LookAtPosition* access = game::LookAtPosition::instance(scene);
    const game::LookAtTransformMover* mover = access ? access->mover.Get() : nullptr;
    if (!mover) return;
    j["marker"] = {{"localPosition", Point(mover->GetObject().LocalPosition())},
                   {"isPressed", mover->isPressed},
                   {"deltaX", mover->deltaX}};
}

void DumpProps(engine::Scene& scene, Json& j) {
    // The barrels of the current level, in scene order.
    Json list = Json::array();
    for (const game::RollingBarrel* barrel : scene.FindObjectsOfType<game::RollingBarrel>())
        list.push_back({{"name", barrel->GetObject().Name()},
                        {"position", Point(barrel->GetObject().Position())},
                        {"isRolling", barrel->isRolling}});
    j["props"] = list;
}
}  // namespace tutorial_dump

void DumpTutorialAndProps(engine::Scene& scene, Json& j) {
    tutorial_dump::DumpTutorial(scene, j);
    tutorial_dump::DumpMarker(scene, j);
    tutorial_dump::DumpProps(scene, j);
}

}  // namespace app
