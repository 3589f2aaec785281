#pragma once
// Shows a unit's floating tier number only while the squad is on the board
// (the lobby), so that merging partners read at a glance, also without
// colour; the run and the fight hide it. On the unit's root; the label is a
// child object with a world text.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace engine {
class Object;
}

namespace game {

class LevelsFeature;

class TierLabelSwitch : public engine::Component {
public:
    engine::Weak<engine::Object> label;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Show(EnumLevelState state);

    engine::Weak<LevelsFeature> levels_;
    engine::Subscription onState_;
};

}  // namespace game
