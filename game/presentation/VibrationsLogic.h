#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "engine/haptics/HapticKind.h"
#include "game/flow/EnumLevelState.h"

namespace game {

class VibrationsFeature;
class LevelsFeature;

// Plays requested pulses unless the player switched haptics off; keeps the
// switch's colour and the stored "VibrationsSettings" (0 on, -1 off).
//
// The level-state subscription is taken on enable and, unlike the pulse
// subscription, kept on disable: the switch follows the level state even
// while pulses are off. It is held in one handle, so enabling again replaces
// it rather than stacking a second one.
class VibrationsLogic : public engine::Component {
public:
    engine::Weak<VibrationsFeature> _vibrationsFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    bool isEnable = true;

    void Vibrate(engine::HapticKind kind);
    void StateChanged(EnumLevelState state);
    void VibrationsSwitcher();
    void LoadVibratiosSettings();
    void SaveVibratiosSettings();

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void PaintButton(bool on);
    engine::Subscription onVibrate_;
    engine::Subscription onState_;
    engine::Subscription onClick_;
};

}  // namespace game
