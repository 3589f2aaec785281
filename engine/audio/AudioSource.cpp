/*
 * Keeps the play state of one voice as arithmetic on the scene's game time. Play records a start
 * and a base, and Playhead works out the position from them whenever it is asked, so nothing is
 * advanced per frame. IsPlaying and IsAudible rest on the same times.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
// A clip counts as over this close to its end: float steps of game time fall
// a hair short of a length they add up to.
constexpr double kEndSlack = 1e-5;
}  // namespace

double AudioSource::Now() const {
    return GetScene().GetTime().time;
}

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == clip_) return;
    scheduled_ = false;
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(std::isfinite(volume) ? volume : 0.f, 0.f, 1.f);
}

void AudioSource::SetPitch(float pitch) {
    // Must run while the old pitch is still set: 2 s at pitch 1 followed by 1 s at pitch 2 gives a
    // playhead of 2 + 1 * 2 = 4 s. Without the new base all 3 s would count double, giving 6.
    Rebase();
    pitch_ = std::clamp(std::isfinite(pitch) ? pitch : 1.f, 0.05f, 4.f);
}

void AudioSource::SetLoop(bool loop) {
    Rebase();
    loop_ = loop;
}

void AudioSource::Play(float delay) {
    ++serial_;
    scheduled_ = clip_ != nullptr;
    startAt_ = Now() + std::max(0.f, std::isfinite(delay) ? delay : 0.f);
    baseTime_ = startAt_;
    playheadBase_ = 0.f;
}

void AudioSource::Stop() {
    scheduled_ = false;
}

float AudioSource::Playhead() const {
    if (!scheduled_ || !clip_) return 0.f;
    const double now = Now();
    if (now < startAt_) return 0.f;
    double raw = playheadBase_ + (now - baseTime_) * pitch_;
    const double length = clip_->Length();
    if (loop_ && length > 0.0) raw = std::fmod(raw, length);
    return static_cast<float>(raw);
}

bool AudioSource::IsPlaying() const {
    if (!scheduled_ || !clip_ || clip_->Length() <= 0.f) return false;
    if (loop_ || Now() < startAt_) return true;
    return Playhead() < clip_->Length() - kEndSlack;
}

bool AudioSource::IsAudible() const {
    return IsPlaying() && Now() >= startAt_;
}

void AudioSource::Rebase() {
    if (!scheduled_ || !clip_) return;
    const double now = Now();
    // During the delay the base already sits at startAt_; moving it to now would count the rest of
    // the delay as played.
    if (now < startAt_) return;
    playheadBase_ = Playhead();
    baseTime_ = now;
}

void AudioSource::OnCreated() {
    if (auto* system = GetScene().GetSystem<AudioSystem>()) {
        system_ = system;
        system->Register(*this);
    }
}

void AudioSource::OnDestroyed() {
    if (auto* system = system_.Get()) system->Unregister(*this);
}

}  // namespace engine
