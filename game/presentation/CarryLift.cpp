#include "game/presentation/CarryLift.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/DrawLift.h"
#include "engine/render/TextLook.h"
#include "game/board/MergeFeature.h"
#include "game/squad/CharacterRefs.h"

namespace game {

void CarryLift::OnCreated() {
    unit_ = GetObject().GetComponent<CharacterRefs>();
    lift_ = GetObject().GetComponent<engine::DrawLift>();
    board_ = GetScene().FindObjectOfType<MergeFeature>();
    if (const MergeFeature* board = board_.Get())
        height_ = std::max(board->fieldSettings.charactersLiftingHeight, 0.f);
}

void CarryLift::OnDisabled() {
    raised_ = 0.f;
    Apply();
}

void CarryLift::OnLateUpdate() {
    const CharacterRefs* unit = unit_.Get();
    // Only while the board is on: a flag left set when the run took the
    // board away must not fly a unit down the course.
    const MergeFeature* board = board_.Get();
    const bool held = unit && unit->isLifted && board && board->IsEnabled();
    const float dt = GetScene().GetTime().deltaTime;
    if (held)
        raised_ = riseTime > 0.f ? std::min(raised_ + dt / riseTime, 1.f) : 1.f;
    else
        raised_ = settleTime > 0.f ? std::max(raised_ - dt / settleTime, 0.f) : 0.f;
    Apply();
    if (engine::TextLook* text = label.Get()) text->drawOrder = held ? kCarriedLabelOrder : 0;
}

void CarryLift::Apply() {
    engine::DrawLift* lift = lift_.Get();
    if (!lift) return;
    // Eased in and out both ways: it leaves the board briskly and lands softly.
    const float t = raised_;
    lift->offset = engine::Vec3(0.f, height_ * t * t * (3.f - 2.f * t), 0.f);
}

}  // namespace game
