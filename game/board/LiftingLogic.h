#pragma once
// Lifts a unit's visible body and lowers another one. Subscribes to nothing
// and nothing calls it: the grab feedback in use is the animator flag
// "IsGrabbed" set by MergeMoveLogic. Kept for content that wants a raised
// body while carrying.
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace game {

class MergeFeature;

class LiftingLogic : public engine::Component {
public:
    engine::Weak<MergeFeature> _mergeFeature;

    // Unless liftedGO is absent: raises its body by the unit root's world up
    // direction times charactersLiftingHeight (added to the body's local
    // position) when it is not lifted yet, then lowers downedGO.
    void LiftUp(engine::Object* liftedGO, engine::Object* downedGO);
    // A lifted unit's body goes to local (0, -1, 0) and the unit is no longer
    // lifted.
    void LiftDown(engine::Object* downewGO);

    void OnCreated() override;
};

}  // namespace game
