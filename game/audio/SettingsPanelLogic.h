#pragma once
// The lobby's settings panel. SettingsBtn (beside the haptics switch, shown
// only in Lobby) opens it; MusicDown / MusicUp and SoundDown / SoundUp move
// the track and sound volumes by 10 within 0..100 and apply them at once
// (AudioFeature.ChangeTrackVolume / ChangeSoundsVolume); SettingsClose
// closes it and writes the stored record, so the change survives a killed
// process, not only a clean quit. Leaving Lobby closes the panel without a
// write (the quit writes the record anyway).
//
// A volume that is not a multiple of 10 (from an older record) steps to the
// next multiple in the pressed direction. The value texts show whole
// percents; the button shows AudioSwitchViewRefs' spriteOff while both
// volumes are 0, else spriteOn. Each press plays Bounce at the new sound
// volume, so the player hears the level chosen.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Weak.h"
#include "game/flow/EnumLevelState.h"

namespace engine {
class UIButton;
class UIText;
}  // namespace engine

namespace game {

class AudioFeature;
class AudioSwitchViewRefs;
class LevelsFeature;
class SaveAndLoadDataFeature;

class SettingsPanelLogic : public engine::Component {
public:
    static constexpr float kStep = 10.f;

    engine::Weak<AudioSwitchViewRefs> switchView;
    engine::Weak<engine::UIButton> musicDown, musicUp, soundDown, soundUp, closeBtn;
    engine::Weak<engine::UIText> musicValue, soundValue;

    engine::Weak<AudioFeature> _audioFeature;
    engine::Weak<LevelsFeature> _levelsFeature;
    engine::Weak<SaveAndLoadDataFeature> _saveAndLoadDataFeature;

    void Open();
    void Close();
    void StepTrack(int direction);
    void StepSounds(int direction);
    void StateChanged(EnumLevelState state);
    // Value texts and the switch picture from the feature's volumes.
    void Refresh();

    // The next multiple of kStep from value in direction (+1 / -1), in 0..100.
    static float Stepped(float value, int direction);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void Bind(const engine::Weak<engine::UIButton>& button, void (SettingsPanelLogic::*action)());
    void TrackDown() { StepTrack(-1); }
    void TrackUp() { StepTrack(1); }
    void SoundsDown() { StepSounds(-1); }
    void SoundsUp() { StepSounds(1); }
    std::vector<engine::Subscription> clicks_;
    engine::Subscription onState_;
};

}  // namespace game
