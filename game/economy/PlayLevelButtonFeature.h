#pragma once
// The play button: a press in the lobby starts the run (level state Running)
// and announces it to whoever reacts to the start (the squad's initial run,
// the light).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"

namespace engine {
class UIButton;
}

namespace game {

class LevelsFeature;

class PlayLevelButtonFeature : public engine::Component {
public:
    // The run was started by the player; raised after the state change.
    engine::Event<> OnStartButtonClick;
    engine::Weak<engine::UIButton> playLevelBtn;
    engine::Weak<LevelsFeature> _levels;

    // The press handler. Outside LevelComplete it announces Running (again,
    // when already running); in every state it raises OnStartButtonClick.
    void BtnClicked();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Subscription onClick_;
};

}  // namespace game
