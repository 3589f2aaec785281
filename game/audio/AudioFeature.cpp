/*
 * Plays sounds and music tracks on two pools of audio sources and keeps a volume for each pool.
 * PlaySound and ChangeTrack both look for an idle source, then for the settings of the requested
 * type, and give up with a warning if either is missing. ChangeTrack first sends the playing track
 * into a tweened fade, whose callbacks check an id and a play serial before touching the source.
 * Init takes the volumes from loaded data, and SaveData writes them back when the data feature
 * announces a save.
 */
#include "game/audio/AudioFeature.h"

#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenEngine.h"
#include "game/flow/SaveAndLoadDataFeature.h"

namespace game {

namespace {
// If a type is listed twice, the first entry wins. The pointer refers into the list and holds only
// while the list is unchanged.
template <class Entry, class Type>
const Entry* FirstOfType(const std::vector<Entry>& list, Type type) {
    for (const Entry& entry : list)
        if (entry.type == type) return &entry;
    return nullptr;
}
}  // namespace

void AudioFeature::OnCreated() {
    _saveAndLoadDataFeature = GetScene().FindObjectOfType<SaveAndLoadDataFeature>();
}

void AudioFeature::OnEnabled() {
    if (auto* data = _saveAndLoadDataFeature.Get())
        onPrepareSave_ = data->PrepareDataForSaving.Subscribe([this] { SaveData(); });
}

// Dropping the subscription means a disabled feature no longer writes its volumes into the data
// being saved.
void AudioFeature::OnDisabled() {
    onPrepareSave_.Reset();
}

void AudioFeature::Init() {
    const auto* data = _saveAndLoadDataFeature.Get();
    // Both branches go through the Change methods, so the kept percentages and the sources
    // themselves are set together.
    if (data && data->dataLoaded) {
        ChangeSoundsVolume(data->data.soundsVolumeInPercent);
        ChangeTrackVolume(data->data.trackVolumeInPercent);
    } else {
        ChangeSoundsVolume(100.f);
        ChangeTrackVolume(100.f);
    }
}

void AudioFeature::PlaySound(EnumSound sound, float delay) {
    engine::AudioSource* free = nullptr;
    for (const auto& s : soundsAudioSources)
        if (auto* source = s.Get(); source && !source->IsPlaying()) {
            free = source;
            break;
        }
    // Checked before the settings, so with a full pool even a sound without settings gets this
    // warning.
    if (!free) {
        engine::log::Warning("No more free audio sources for sounds!");
        return;
    }
    const SoundSettings* entry = FirstOfType(settings.sounds, sound);
    if (!entry) {
        engine::log::Warning("No settings for sound of type " + std::string(ToString(sound)));
        return;
    }
    free->SetClip(entry->clip);
    free->SetPitch(entry->randomizePitch ? DrawPitch() : 1.f);
    free->Play(delay);
}

void AudioFeature::ChangeTrack(EnumTrack track, float delay) {
    // One fade slot per track source. FadeOut indexes fades_ without a check, so this has to come
    // first.
    fades_.resize(tracksAudioSources.size());
    for (std::size_t i = 0; i < tracksAudioSources.size(); ++i)
        if (auto* busy = tracksAudioSources[i].Get(); busy && busy->IsPlaying()) {
            FadeOut(i);
            break;
        }
    // A source that has just begun to fade is still playing, so the new track lands on another
    // one: with source 0 playing and 1 idle, 0 fades while 1 starts. Without a tween engine
    // FadeOut has already stopped source 0, which can then be picked again.
    std::size_t freeIndex = tracksAudioSources.size();
    for (std::size_t i = 0; i < tracksAudioSources.size(); ++i)
        if (auto* source = tracksAudioSources[i].Get(); source && !source->IsPlaying()) {
            freeIndex = i;
            break;
        }
    if (freeIndex == tracksAudioSources.size()) {
        engine::log::Warning("No more free audio sources for tracks!");
        return;
    }
    const TrackSettings* entry = FirstOfType(settings.tracks, track);
    if (!entry) {
        engine::log::Warning("No settings for track of type " + std::string(ToString(track)));
        return;
    }
    engine::AudioSource& source = *tracksAudioSources[freeIndex].Get();
    // A fade left on this source (its track ended by itself mid-fade) must
    // not touch the new track: it goes, and the track starts at pool volume.
    StopFade(freeIndex);
    source.SetVolume(trackVolumeInPercent / 100.f);
    source.SetPitch(1.f);
    source.SetClip(entry->clip);
    source.Play(delay);
    source.SetLoop(entry->looping);
    _currentTrack = track;
    if (!entry->looping && entry->clip) StartRoutine(WaitAndChangeCurrentTrackToNone(entry->clip->Length()));
}

void AudioFeature::FadeOut(std::size_t index) {
    StopFade(index);
    engine::AudioSource* source = tracksAudioSources[index].Get();
    auto* tweens = GetScene().GetSystem<engine::TweenEngine>();
    if (!tweens) {
        DisableTrackAudioSource(*source);
        return;
    }
    Fade& fade = fades_[index];
    // Counting up before use means a running fade never has id 0, which marks a slot without a
    // fade.
    fade.id = ++nextFadeId_;
    fade.serial = source->PlaySerial();
    // The callbacks run in later frames, so they capture a weak handle and plain numbers by value
    // instead of the local pointer and reference.
    const Source weak = source;
    const std::uint64_t id = fade.id, serial = fade.serial;
    // Stale when this fade was replaced or the source has started another clip.
    auto current = [this, weak, index, id, serial]() -> engine::AudioSource* {
        engine::AudioSource* s = weak.Get();
        if (!s || index >= fades_.size() || fades_[index].id != id || s->PlaySerial() != serial)
            return nullptr;
        return s;
    };
    // Fades from whatever volume the source has now down to 0, so a pool at 80 percent normally
    // starts at 0.8.
    fade.tween = tweens->Fade(
        this, [weak] { return weak.Get() ? weak.Get()->Volume() : 0.f; },
        [current](float v) {
            if (auto* s = current()) s->SetVolume(v);
        },
        0.f, settings.trackFadeTime);
    fade.tween.OnComplete([this, current, index] {
        if (auto* s = current()) {
            // The slot is released first; disabling the source then clears its clip, stops it and
            // makes it ready for the next track.
            fades_[index].id = 0;
            DisableTrackAudioSource(*s);
        }
    });
}

// An index beyond fades_ has never had a fade. Clearing the id as well as killing the tween makes
// the old fade's callbacks stale, since their captured id no longer matches.
void AudioFeature::StopFade(std::size_t index) {
    if (index >= fades_.size()) return;
    fades_[index].tween.Kill();
    fades_[index].id = 0;
}

void AudioFeature::ChangeSoundsVolume(float volumeLevelInPercent) {
    soundsVolumeInPercent = volumeLevelInPercent;
    // Idle sources are set too, because PlaySound does not set a volume itself. 50 percent becomes
    // 0.5.
    for (const auto& s : soundsAudioSources)
        if (auto* source = s.Get()) source->SetVolume(volumeLevelInPercent / 100.f);
}

void AudioFeature::ChangeTrackVolume(float volumeLevelInPercent) {
    trackVolumeInPercent = volumeLevelInPercent;
    for (const auto& s : tracksAudioSources)
        if (auto* source = s.Get()) source->SetVolume(volumeLevelInPercent / 100.f);
}

void AudioFeature::SaveData() {
    if (auto* data = _saveAndLoadDataFeature.Get()) {
        data->data.trackVolumeInPercent = trackVolumeInPercent;
        data->data.soundsVolumeInPercent = soundsVolumeInPercent;
    }
}

void AudioFeature::DisableTrackAudioSource(engine::AudioSource& source) {
    source.SetClip(nullptr);
    source.Stop();
    // A completed fade leaves the volume at 0, so it is put back to the pool's level here.
    source.SetVolume(trackVolumeInPercent / 100.f);
}

engine::Routine AudioFeature::WaitAndChangeCurrentTrackToNone(float delay) {
    co_await engine::WaitSeconds(delay);
    _currentTrack = EnumTrack::None;
}

// Uses the same test as PlaySound, so a result above 0 means a sound requested now finds a source.
int AudioFeature::FreeSoundSources() const {
    int n = 0;
    for (const auto& s : soundsAudioSources)
        if (auto* source = s.Get(); source && !source->IsPlaying()) ++n;
    return n;
}

bool AudioFeature::IsTrackPlaying(EnumTrack track) const {
    const TrackSettings* entry = FirstOfType(settings.tracks, track);
    if (!entry || !entry->clip) return false;
    for (std::size_t i = 0; i < tracksAudioSources.size(); ++i) {
        const auto* source = tracksAudioSources[i].Get();
        // A fading source still reports that it is playing, so it is ruled out here. The size
        // check matters before the first ChangeTrack, when fades_ is still empty.
        const bool fading = i < fades_.size() && fades_[i].id != 0 && fades_[i].tween.IsActive();
        if (source && source->IsPlaying() && source->Clip() == entry->clip && !fading) return true;
    }
    return false;
}

float AudioFeature::DrawPitch() {
    // Without an audio system the feature's own generator supplies the same pitch range.
    if (auto* audio = GetScene().GetSystem<engine::AudioSystem>())
        return audio->GetRandom().Range(0.9f, 1.1f);
    return fallbackRandom_.Range(0.9f, 1.1f);
}

}  // namespace game
