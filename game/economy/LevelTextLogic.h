#pragma once
// The level text ("Level n", LevelsFeature.levelTxt) is shown exactly while
// the state is Lobby. Sits on an object that stays active, apart from the
// text it hides.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace game {

class LevelsFeature;

class LevelTextLogic : public engine::Component {
public:
    engine::Weak<LevelsFeature> _levelsFeature;

    void StateChanged(EnumLevelState state);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Subscription onStateChanged_;
};

}  // namespace game
