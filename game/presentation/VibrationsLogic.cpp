/*
 * Forwards haptic requests to the engine's haptics system when the switch is on, and keeps that
 * switch working. Creation finds the features, loads the stored choice and binds the button;
 * enabling subscribes to pulse requests and level states. A press flips the flag, repaints the
 * button and writes the choice back, so the next load starts from it.
 */
#include "game/presentation/VibrationsLogic.h"

#include "engine/core/Scene.h"
#include "engine/haptics/Haptics.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/presentation/VibrationsFeature.h"

namespace game {

void VibrationsLogic::OnCreated() {
    _vibrationsFeature = GetScene().FindObjectOfType<VibrationsFeature>();
    _levelsFeature = GetScene().FindObjectOfType<LevelsFeature>();
    // Comes after the lookups because loading also paints the button, which needs the feature.
    LoadVibratiosSettings();
    // The switch's press is bound here, as the scene's button binding.
    if (auto* feature = _vibrationsFeature.Get())
        if (engine::Object* btn = feature->vibrationsBtn.Get())
            if (auto* button = btn->GetComponent<engine::UIButton>())
                onClick_ = button->onClick.Subscribe([this] { VibrationsSwitcher(); });
}

void VibrationsLogic::OnEnabled() {
    if (auto* feature = _vibrationsFeature.Get())
        onVibrate_ = feature->OnVibrate.Subscribe([this](engine::HapticKind k) { Vibrate(k); });
    if (auto* levels = _levelsFeature.Get())
        onState_ = levels->OnStateChanged.Subscribe([this](EnumLevelState s) { StateChanged(s); });
}

void VibrationsLogic::OnDisabled() {
    onVibrate_.Reset();
}

void VibrationsLogic::Vibrate(engine::HapticKind kind) {
    if (!isEnable) return;
    if (auto* haptics = GetScene().GetSystem<engine::Haptics>())
        haptics->Pulse(kind, engine::HapticOptions{});
}

// The button is shown in the lobby only; other states hide it and leave isEnable as it was.
void VibrationsLogic::StateChanged(EnumLevelState state) {
    if (auto* feature = _vibrationsFeature.Get())
        if (engine::Object* btn = feature->vibrationsBtn.Get())
            btn->SetActive(state == EnumLevelState::Lobby);
}

void VibrationsLogic::LoadVibratiosSettings() {
    const int v = keys::VibrationsSettings.Read(GetScene().Store());
    // Only -1 means off, so any other stored number, 0 included, turns haptics on.
    isEnable = v != -1;
    PaintButton(isEnable);
}

void VibrationsLogic::VibrationsSwitcher() {
    isEnable = !isEnable;
    PaintButton(isEnable);
    SaveVibratiosSettings();
}

void VibrationsLogic::SaveVibratiosSettings() {
    // On gives 1 - 1 = 0 and off gives 0 - 1 = -1, the value the load tests for.
    keys::VibrationsSettings.Write(GetScene().Store(), (isEnable ? 1 : 0) - 1);
}

void VibrationsLogic::PaintButton(bool on) {
    auto* feature = _vibrationsFeature.Get();
    if (!feature) return;
    if (engine::Object* btn = feature->vibrationsBtn.Get())
        if (auto* image = btn->GetComponent<engine::UIImage>())
            image->colour = on ? feature->vibrationsBtnActiveColor : feature->vibrationsBtnInactiveColor;
}

}  // namespace game
