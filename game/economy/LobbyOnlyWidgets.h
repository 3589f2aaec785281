#pragma once
// Shows its widgets (the shop row and the money counter) exactly while the
// state is Lobby; a hidden button takes no click. Sits on an object that
// stays active, apart from the widgets it hides.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace game {

class LevelsFeature;

class LobbyOnlyWidgets : public engine::Component {
public:
    std::vector<engine::Weak<engine::Object>> widgets;
    engine::Weak<LevelsFeature> _levelsFeature;

    void StateChanged(EnumLevelState state);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Subscription onStateChanged_;
};

}  // namespace game
