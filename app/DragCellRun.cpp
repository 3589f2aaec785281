/*
 * Plays one drag between two cells as a press, a run of moves and a release, spread over
 * successive calls that share the caller's pointer position. The flags pressed_ and releasing_
 * mark the stage reached, and a call feeds at most one pointer event. The remaining distance is
 * measured afresh from the carried unit's position, so each move corrects what the last one left
 * over.
 */
#include "app/DragCellRun.h"

#include <cmath>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/board/FieldCellRefs.h"
#include "game/board/MergeFeature.h"
#include "game/squad/CharacterRefs.h"

namespace app {

namespace {
engine::Vec2 OnScreen(const engine::Camera& camera, const engine::Vec3& world) {
    const engine::Vec3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}
}  // namespace

engine::Vec3 DragCellRun::PressPoint(const engine::Object& unit) {
    return unit.Position() + engine::Vec3(0.f, 0.8f, 0.f);
}

bool DragCellRun::Step(engine::Scene& scene, engine::Vec2& pointer) {
    auto* input = scene.GetSystem<engine::Input>();
    engine::Camera* camera = engine::Camera::Main(scene);
    // The board may be switched off (the run started): keep what was found.
    auto* merge = scene.FindObjectOfType<game::MergeFeature>();
    const std::string where = "script line " + std::to_string(line_) + ": drag-cell: ";
    if (!input || !camera || !merge) {
        engine::log::Warning(where + "no pointer, camera or board to drag on");
        return false;
    }
    game::FieldCellRefs* from = merge->Cell(from_);
    game::FieldCellRefs* to = merge->Cell(to_);
    // The release went out on the previous call, which returned true so that its frame could still
    // run; only now may the caller go on.
    if (releasing_) return false;
    if (!pressed_) {
        game::CharacterRefs* unit = from ? from->currentCharacter.Get() : nullptr;
        if (!unit) {
            engine::log::Warning(where + "cell " + std::to_string(from_) + " holds no unit");
            return false;
        }
        pointer = OnScreen(*camera, PressPoint(unit->GetObject()));
        input->FeedPointerDown(pointer);
        carried_ = unit;
        pressed_ = true;
        return true;
    }
    game::CharacterRefs* carried = carried_.Get();
    // With no unit to follow or no target cell, the pointer is let up where it stands, so the
    // press is not left held.
    if (!carried || !to) {
        input->FeedPointerUp(pointer);
        releasing_ = true;
        return true;
    }
    const engine::Vec3 unitPos = carried->GetObject().Position();
    const engine::Vec3 cellPos = to->GetObject().Position();
    const engine::Vec2 gap{cellPos.x - unitPos.x, cellPos.z - unitPos.z};
    // Closeness counts only after one move, and ++frames_ runs only when that test fails: at most
    // 120 moves, then a release.
    if ((std::sqrt(gap.x * gap.x + gap.y * gap.y) < kCloseEnough && frames_ > 0) || ++frames_ > kMostFrames) {
        input->FeedPointerUp(pointer);
        releasing_ = true;
        return true;
    }
    // Close at most 40% of the remaining screen distance per frame: a hand
    // moving over a few frames, and no overshoot past the board's bounds.
    const engine::Vec2 delta =
        OnScreen(*camera, {cellPos.x, unitPos.y, cellPos.z}) - OnScreen(*camera, unitPos);
    pointer += delta * 0.4f;
    input->FeedPointerMove(pointer);
    return true;
}

}  // namespace app
