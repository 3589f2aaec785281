#pragma once
// The game's sound player: a pool of sound sources and a pool of track
// sources, both fixed, with a volume in percent for each pool that is kept in
// the stored record. Lives on the guarded global object with its pools, so
// music and volumes go on across the reload after a lost level.
//
// Policy:
//  - a pool hands out its first source that is not playing; a source that is
//    scheduled with a delay is already busy. A full sound pool drops the new
//    sound with "No more free audio sources for sounds!"; nothing playing is
//    ever cut off for it;
//  - a sound plays at a random pitch in 0.9..1.1 when its settings say so
//    (drawn from the audio random stream, never the game's), else at exactly
//    1; a track always at 1;
//  - ChangeTrack fades out only the first playing track source and starts
//    the new track on the first free one, at the pool volume at once;
//  - each track source has at most one fade: a new fade of it replaces the
//    old one, and a fade whose source has started another clip since it
//    began changes nothing more and does nothing when it completes;
//  - a percentage is kept as given; the engine source clamps its volume to
//    0..1;
//  - warnings name the enumerator ("No settings for sound of type Shot").
//
// Timing: a delayed play counts as busy from the call. Fades advance with
// the tweens (after the routines of a frame); the end-of-track routine runs
// in the routine phase.
#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Weak.h"
#include "engine/tween/Tween.h"
#include "game/audio/AudioSettings.h"
#include "game/audio/EnumSound.h"
#include "game/audio/EnumTrack.h"
#include "game/squad/EnumWeaponType.h"

namespace game {

class SaveAndLoadDataFeature;

class AudioFeature : public engine::Component {
public:
    using Source = engine::Weak<engine::AudioSource>;

    AudioSettings settings;
    std::vector<Source> soundsAudioSources;
    std::vector<Source> tracksAudioSources;
    float trackVolumeInPercent = 100.f;
    float soundsVolumeInPercent = 100.f;
    EnumTrack _currentTrack = EnumTrack::None;
    engine::Weak<SaveAndLoadDataFeature> _saveAndLoadDataFeature;

    void Init();
    void PlaySound(EnumSound sound, float delay);
    void ChangeTrack(EnumTrack track, float delay);
    void ChangeSoundsVolume(float volumeLevelInPercent);
    void ChangeTrackVolume(float volumeLevelInPercent);
    void SaveData();
    void DisableTrackAudioSource(engine::AudioSource& source);
    engine::Routine WaitAndChangeCurrentTrackToNone(float delay);

    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // --- Entry points for game moments that have no event of their own yet.
    // The battle raises OnShot with the weapon for every shot or blow, the
    // shop and the rewards raise OnCoin when money is paid or gathered;
    // GameSoundsLogic turns them into rate-limited sounds.
    engine::Event<EnumWeaponType> OnShot;
    engine::Event<> OnCoin;

    // Sound sources free for a new sound now.
    int FreeSoundSources() const;
    // Whether a track source plays the clip of track's settings and is not fading out.
    bool IsTrackPlaying(EnumTrack track) const;

private:
    struct Fade {
        engine::Tween tween;
        std::uint64_t id = 0;
        std::uint64_t serial = 0;  // the source's play serial when the fade began
    };
    void FadeOut(std::size_t index);
    void StopFade(std::size_t index);
    float DrawPitch();

    std::vector<Fade> fades_;
    std::uint64_t nextFadeId_ = 0;
    engine::Random fallbackRandom_;
    engine::Subscription onPrepareSave_;
};

}  // namespace game
