/*
 * Copies the play state of the registered sources onto OpenAL voices once a frame. The constructor
 * opens an output or settles on None, Register gives a source its voice, and OnAfterUpdate passes
 * each voiced source to Voice, then lets Render pull the loopback's samples. OpenAL calls act on
 * the current context, so the functions called from outside make it current and the private
 * helpers rely on that.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDeviceOpening.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

AudioSystem::AudioSystem(AudioConfig config) : config_(std::move(config)), random_(config_.seed) {
    std::string why = config_.offReason;
    bool open = false;
    if (config_.output == AudioOutput::Device) {
        open = OpenDevice(&why);
        if (!open) why = "no audio device: " + why;
    } else if (config_.output == AudioOutput::Loopback) {
        open = OpenLoopback(&why);
        if (!open) why = "no loopback device: " + why;
    }
    if (!open) {
        backend_.reset();
        output_ = AudioOutput::None;
        log::Warning("Sound is off (" + why + "); the game runs silent");
        return;
    }
    output_ = config_.output;
    if (output_ == AudioOutput::Loopback && !config_.wavPath.empty()) {
        std::string error;
        if (!wav_.Open(config_.wavPath, kRenderRate, 2, &error))
            log::Warning("Cannot write the sound to " + config_.wavPath + " (" + error + ")");
    }
}

AudioSystem::~AudioSystem() {
    Close();
    if (backend_) {
        backend_->MakeCurrent();
        for (auto& weak : sources_)
            if (AudioSource* s = weak.Get(); s && s->voice) {
                alSourceStop(s->voice);
                alDeleteSources(1, &s->voice);
                s->voice = 0;
            }
        // Buffers go after the voices, because OpenAL refuses to delete a buffer that is still
        // attached to a source.
        for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.second);
    }
    buffers_.clear();
    backend_.reset();
}

bool AudioSystem::OpenDevice(std::string* why) {
    backend_ = config_.opening ? config_.opening->Take(why) : AudioBackend::OpenDefault(why);
    config_.opening.reset();
    return backend_ != nullptr;
}

bool AudioSystem::OpenLoopback(std::string* why) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        *why = "ALC_SOFT_loopback is missing";
        return false;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    // Built in a local and moved to backend_ only at the end, so each early return leaves backend_
    // null.
    auto backend = std::make_unique<AudioBackend>();
    backend->renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !supported || !backend->renderSamples) {
        *why = "the loopback functions are missing";
        return false;
    }
    backend->device = openLoopback(nullptr);
    if (!backend->device || !supported(backend->device, kRenderRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT)) {
        *why = "16-bit stereo at 44100 Hz is not supported";
        return false;
    }
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 kRenderRate,
                                 0};
    backend->context = alcCreateContext(backend->device, attributes);
    if (!backend->context || !alcMakeContextCurrent(backend->context)) {
        *why = "no context on the loopback device";
        return false;
    }
    backend_ = std::move(backend);
    return true;
}

void AudioSystem::Close() {
    wav_.Close();
}

void AudioSystem::Register(AudioSource& source) {
    sources_.emplace_back(&source);
    if (!backend_) return;
    backend_->MakeCurrent();
    ALuint id = 0;
    alGenSources(1, &id);
    // The voice stays 0, and OnAfterUpdate skips such a source.
    if (alGetError() != AL_NO_ERROR) return;  // out of voices: this source stays silent
    source.voice = id;
}

void AudioSystem::Unregister(AudioSource& source) {
    if (backend_ && source.voice) {
        backend_->MakeCurrent();
        alSourceStop(source.voice);
        alDeleteSources(1, &source.voice);
    }
    source.voice = 0;
    std::erase_if(sources_, [&](const Weak<AudioSource>& w) { return !w.Get() || w.Get() == &source; });
}

// Returns the cached buffer of a clip or uploads its samples to a new one, 0 on failure. Storing
// the result is left to Voice, which keeps a 0 too, so a failed upload is not tried again.
std::uint32_t AudioSystem::BufferOf(const AudioClip& clip) {
    auto it = buffers_.find(&clip);
    if (it != buffers_.end()) return it->second.second;
    ALuint id = 0;
    alGenBuffers(1, &id);
    const AudioSamples& samples = clip.Samples();  // waits while the clip is still rendering
    // The size is in bytes: 44100 mono samples make 88200.
    alBufferData(id, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        id = 0;
    }
    return id;
}

// Brings one voice in line with its source. voicedSerial holds the Play() call the voice was last
// started for, and 0 means none; Play raises the serial before use, so a real one starts at 1.
void AudioSystem::Voice(AudioSource& s) {
    const ALuint voice = s.voice;
    if (!s.IsAudible()) {
        if (s.voicedSerial != 0) alSourceStop(voice);
        s.voicedSerial = 0;
        return;
    }
    // Gain, pitch and looping are sent each frame, so a change reaches a sound that is already
    // running.
    alSourcef(voice, AL_GAIN, s.Volume());
    alSourcef(voice, AL_PITCH, s.Pitch());
    alSourcei(voice, AL_LOOPING, s.Loop() ? AL_TRUE : AL_FALSE);
    // This Play() is already sounding. The voice runs on by itself and its offset is not set
    // again.
    if (s.voicedSerial == s.PlaySerial()) return;
    const AudioClip& clip = *s.Clip();
    if (output_ == AudioOutput::Device && !clip.Ready() && !buffers_.count(&clip)) {
        // A live device never holds up a frame for a clip still rendering:
        // the voice joins at the source's playhead once the samples are there.
        // (The loopback waits, so that its mix is the same every run.)
        clip.Request();
        // An earlier sound of this source must not run on under the new one. With the serial at 0
        // the next frame comes back here and looks again.
        if (s.voicedSerial != 0) alSourceStop(voice);
        s.voicedSerial = 0;
        return;
    }
    s.voicedSerial = s.PlaySerial();
    // OpenAL rejects a change of AL_BUFFER on a playing source, so the voice is stopped first.
    alSourceStop(voice);
    auto it = buffers_.find(&clip);
    ALuint buffer = 0;
    if (it != buffers_.end()) {
        buffer = it->second.second;
    } else {
        buffer = BufferOf(clip);
        // The entry holds the clip's reference beside the buffer, so the raw pointer used as the
        // key cannot come to mean another clip.
        buffers_[&clip] = {s.Clip(), buffer};
    }
    if (!buffer) return;
    alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
    // A voice that joins late starts where the game clock is: 0.3 s after the start at pitch 1, it
    // begins 0.3 s into the clip.
    alSourcef(voice, AL_SEC_OFFSET, s.Playhead());
    alSourcePlay(voice);
}

void AudioSystem::OnAfterUpdate(Scene&, float dt) {
    if (!backend_) return;
    backend_->MakeCurrent();
    std::erase_if(sources_, [](const Weak<AudioSource>& w) { return !w.Get(); });
    for (auto& weak : sources_)
        if (AudioSource* s = weak.Get(); s && s->voice) Voice(*s);
    // Rendered after the voices are set, so a sound started in this frame is heard within this
    // frame's dt.
    if (output_ == AudioOutput::Loopback) Render(dt);
}

void AudioSystem::Render(float dt) {
    renderedTime_ += std::max(0.f, dt);
    // Rounds the total time, not each dt, so the fractions do not pile up: four frames of 1/144 s
    // are 306.25 samples each and give 1225 together, where rounding each one would give 1224.
    const auto target = static_cast<long long>(std::llround(renderedTime_ * kRenderRate));
    const long long frames = target - rendered_;
    if (frames <= 0) return;
    scratch_.resize(static_cast<std::size_t>(frames) * 2);
    backend_->renderSamples(backend_->device, scratch_.data(), static_cast<ALCsizei>(frames));
    // Dividing by 32768 maps the lowest 16-bit value to exactly 1, and -16384 to 0.5.
    for (std::int16_t v : scratch_) peak_ = std::max(peak_, std::abs(static_cast<float>(v)) / 32768.f);
    wav_.Write(scratch_.data(), static_cast<std::size_t>(frames));
    rendered_ = target;
}

}  // namespace engine
