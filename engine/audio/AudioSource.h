#pragma once
// One voice: a clip with volume, pitch and loop, played after a delay.
//
// Contract (the play state runs on the scene's frame clock, never on the
// sound device, so a headless or silent run is frame-exact and the same as
// one with sound):
//  - Play(delay) schedules the clip delay seconds of game time from now; the
//    source counts as playing from the call, through the delay, until the
//    clip has run for its length at the source's pitch (never, when looping);
//  - a source with no clip never plays; setting another clip (or none)
//    stops it, as does Stop();
//  - volume is clamped to 0..1 and pitch to 0.05..4 when set;
//  - PlaySerial() counts Play() calls, so a caller can tell whether the
//    source has started something else since it last looked;
//  - the AudioSystem of the scene (when there is one) voices the state each
//    frame; without one, or without a device, the source is silent and
//    behaves the same.
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Weak.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    const AudioClipRef& Clip() const { return clip_; }
    void SetClip(AudioClipRef clip);
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);

    void Play(float delay = 0.f);
    void Stop();
    bool IsPlaying() const;
    // Scheduled and past its delay: what the device should be sounding now.
    bool IsAudible() const;
    // Seconds into the clip (0 while the delay runs).
    float Playhead() const;
    std::uint64_t PlaySerial() const { return serial_; }

    void OnCreated() override;
    void OnDestroyed() override;

    // The device's voice for this source (0: none); kept by the AudioSystem.
    std::uint32_t voice = 0;
    std::uint64_t voicedSerial = 0;

private:
    double Now() const;
    // Folds the playhead reached so far into the base, before pitch or loop change.
    void Rebase();

    AudioClipRef clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    bool scheduled_ = false;
    double startAt_ = 0.0;   // game time the clip starts
    double baseTime_ = 0.0;  // game time at which the playhead was playheadBase_
    float playheadBase_ = 0.f;
    std::uint64_t serial_ = 0;
    Weak<AudioSystem> system_;
};

}  // namespace engine
