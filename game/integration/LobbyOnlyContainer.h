#pragma once
// Shows its view only while the level state is Lobby (the share and rate
// buttons' place until the lobby settings panel holds them).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace game {

class LevelsFeature;

class LobbyOnlyContainer : public engine::Component {
public:
    engine::Weak<engine::Object> view;
    engine::Weak<LevelsFeature> _levelsFeature;

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Show(EnumLevelState state);
    std::vector<engine::Subscription> subscriptions_;
};

}  // namespace game
