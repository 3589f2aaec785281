/*
 * Raises one unit's body and lowers another's, with isLifted guarding both ways: LiftUp skips a
 * unit already lifted and LiftDown one that is not, so a repeated call cannot add the height
 * twice. MergeMoveLogic sets the same flag on a grab, so LiftUp also leaves a unit carried there
 * alone.
 */
#include "game/board/LiftingLogic.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "game/board/MergeFeature.h"
#include "game/squad/CharacterRefs.h"

namespace game {

void LiftingLogic::OnCreated() {
    _mergeFeature = GetScene().FindObjectOfType<MergeFeature>();
}

void LiftingLogic::LiftUp(engine::Object* liftedGO, engine::Object* downedGO) {
    if (!liftedGO) return;
    if (CharacterRefs* unit = liftedGO->GetComponent<CharacterRefs>(); unit && !unit->isLifted) {
        const MergeFeature* merge = _mergeFeature.Get();
        // Without a MergeFeature the height is 0: the body stays where it is, but the unit still
        // counts as lifted.
        const float height = merge ? merge->fieldSettings.charactersLiftingHeight : 0.f;
        if (engine::Object* body = unit->characterBodyGO.Get())
            body->SetLocalPosition(body->LocalPosition() + liftedGO->Up() * height);
        unit->isLifted = true;
        if (auto* animator = unit->animator.Get()) animator->SetBool("IsGrabbed", true);
    }
    LiftDown(downedGO);
}

void LiftingLogic::LiftDown(engine::Object* downewGO) {
    if (!downewGO) return;
    CharacterRefs* unit = downewGO->GetComponent<CharacterRefs>();
    if (!unit || !unit->isLifted) return;
    if (engine::Object* body = unit->characterBodyGO.Get())
        body->SetLocalPosition(engine::Vec3(0.f, -1.f, 0.f));
    unit->isLifted = false;
    if (auto* animator = unit->animator.Get()) animator->SetBool("IsGrabbed", false);
}

}  // namespace game
