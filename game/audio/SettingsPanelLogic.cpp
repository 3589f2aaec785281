/*
 * Connects the settings panel's buttons to the volumes held by AudioFeature, which stay the only
 * copy: the panel reads them, steps them and redraws from them through Refresh. Presses arrive
 * through the subscriptions made by Bind, level states through StateChanged. Volume steps take
 * effect without saving; of the handlers here, only Close asks for the record to be written.
 */
#include "game/audio/SettingsPanelLogic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UIView.h"
#include "game/audio/AudioFeature.h"
#include "game/audio/AudioSwitchViewRefs.h"
#include "game/flow/LevelsFeature.h"
#include "game/flow/SaveAndLoadDataFeature.h"

namespace game {

namespace {
// Rounds for display only: a volume of 49.6 reads 50% while the feature keeps 49.6.
std::string Percent(float value) {
    return std::to_string(static_cast<int>(std::lround(value))) + "%";
}
}  // namespace

float SettingsPanelLogic::Stepped(float value, int direction) {
    const float steps = value / kStep;
    // Within a hair of a multiple counts as on it.
    const float near = std::round(steps);
    // Between multiples, the base is the one behind the direction of travel, so adding the
    // direction lands on the nearest one ahead. From 34 (3.4 steps), up takes floor 3 and gives
    // 40, down takes ceil 4 and gives 30.
    const float base =
        std::abs(steps - near) < 1e-3f ? near : (direction > 0 ? std::floor(steps) : std::ceil(steps));
    // The clamp holds the ends: up from 100 computes 110 and stays at 100.
    return std::clamp((base + static_cast<float>(direction)) * kStep, 0.f, 100.f);
}

void SettingsPanelLogic::OnCreated() {
    engine::Scene& scene = GetScene();
    _audioFeature = scene.FindObjectOfType<AudioFeature>();
    _levelsFeature = scene.FindObjectOfType<LevelsFeature>();
    _saveAndLoadDataFeature = scene.FindObjectOfType<SaveAndLoadDataFeature>();
}

// A button that is not set is skipped, so a panel lacking some controls still works with the rest.
void SettingsPanelLogic::Bind(const engine::Weak<engine::UIButton>& button,
                              void (SettingsPanelLogic::*action)()) {
    if (auto* b = button.Get())
        clicks_.push_back(b->onClick.Subscribe([this, action] { (this->*action)(); }));
}

void SettingsPanelLogic::OnEnabled() {
    if (auto* view = switchView.Get()) Bind(view->btn, &SettingsPanelLogic::Open);
    Bind(musicDown, &SettingsPanelLogic::TrackDown);
    Bind(musicUp, &SettingsPanelLogic::TrackUp);
    Bind(soundDown, &SettingsPanelLogic::SoundsDown);
    Bind(soundUp, &SettingsPanelLogic::SoundsUp);
    Bind(closeBtn, &SettingsPanelLogic::Close);
    if (auto* levels = _levelsFeature.Get())
        onState_ = levels->OnStateChanged.Subscribe([this](EnumLevelState s) { StateChanged(s); });
    // Shows the current volumes at once, without waiting for a press or a state change.
    Refresh();
}

void SettingsPanelLogic::OnDisabled() {
    clicks_.clear();
    onState_.Reset();
}

void SettingsPanelLogic::Open() {
    // Volumes may have changed while the panel was closed, so the texts are renewed before it
    // shows.
    Refresh();
    if (auto* view = switchView.Get())
        if (auto* panel = view->view.Get()) panel->Show();
    if (auto* audio = _audioFeature.Get()) audio->PlaySound(EnumSound::Bounce, 0.f);
}

void SettingsPanelLogic::Close() {
    if (auto* view = switchView.Get())
        if (auto* panel = view->view.Get()) panel->Hide(true);
    if (auto* audio = _audioFeature.Get()) audio->PlaySound(EnumSound::Bounce, 0.f);
    if (auto* data = _saveAndLoadDataFeature.Get()) data->TrySaveData();
}

void SettingsPanelLogic::StepTrack(int direction) {
    AudioFeature* audio = _audioFeature.Get();
    if (!audio) return;
    audio->ChangeTrackVolume(Stepped(audio->trackVolumeInPercent, direction));
    audio->PlaySound(EnumSound::Bounce, 0.f);
    Refresh();
}

void SettingsPanelLogic::StepSounds(int direction) {
    AudioFeature* audio = _audioFeature.Get();
    if (!audio) return;
    audio->ChangeSoundsVolume(Stepped(audio->soundsVolumeInPercent, direction));
    audio->PlaySound(EnumSound::Bounce, 0.f);
    Refresh();
}

void SettingsPanelLogic::StateChanged(EnumLevelState state) {
    const bool lobby = state == EnumLevelState::Lobby;
    AudioSwitchViewRefs* view = switchView.Get();
    if (!view) return;
    if (auto* btn = view->btn.Get()) btn->GetObject().SetActive(lobby);
    // Only closes: entering Lobby leaves the panel as it is, and just Open shows it.
    if (auto* panel = view->view.Get(); panel && !lobby) panel->GetObject().SetActive(false);
    Refresh();
}

void SettingsPanelLogic::Refresh() {
    const AudioFeature* audio = _audioFeature.Get();
    if (!audio) return;
    if (auto* t = musicValue.Get()) t->text = Percent(audio->trackVolumeInPercent);
    if (auto* t = soundValue.Get()) t->text = Percent(audio->soundsVolumeInPercent);
    if (auto* view = switchView.Get())
        if (auto* image = view->btnImage.Get()) {
            // One muted volume is not enough: music at 0 with sounds at 10 still shows spriteOn.
            const bool off = audio->trackVolumeInPercent <= 0.f && audio->soundsVolumeInPercent <= 0.f;
            image->sprite = off ? view->spriteOff : view->spriteOn;
        }
}

}  // namespace game
