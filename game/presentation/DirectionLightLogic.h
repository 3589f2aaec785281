#pragma once
// Turns the sun to its run pose, one equal step per frame, when the play
// button is pressed, and snaps it back to its start-up pose on every Lobby.
//
// Each press starts its own turn, with steps computed from the angles at the
// press: a press during a turn runs a second turn alongside the first. The
// Lobby reset does not stop a running turn.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace game {

class DirectionLightFeature;
class PlayLevelButtonFeature;
class LevelsFeature;

class DirectionLightLogic : public engine::Component {
public:
    engine::Weak<DirectionLightFeature> _directionLight;
    engine::Weak<PlayLevelButtonFeature> _buttonFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    // Degrees; the light's Euler angles when this component was created.
    engine::Vec3 dirLightStartEuler{0.f};

    void DirectionLightTurnToRunPosition();
    void StateChanged(EnumLevelState state);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Routine DirectionLightTurn();

    engine::Subscription onStartButtonClick_;
    engine::Subscription onStateChanged_;
};

}  // namespace game
