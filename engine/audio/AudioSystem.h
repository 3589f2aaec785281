#pragma once
// The audio layer on OpenAL Soft: the one sound device of a game session,
// voicing every AudioSource of its scene.
//
// Outputs:
//  - Device:   the default playback device;
//  - Loopback: OpenAL Soft's loopback device (ALC_SOFT_loopback), rendered
//              frame by frame on the game clock, so a headless run makes the
//              same mix every time; written to a WAV file when one is given;
//  - None:     no device at all.
// When the device asked for cannot be opened the system falls back to None.
// None, forced or not, logs exactly one warning; the sources then behave
// exactly as with a device (their state is the frame clock's, see
// AudioSource.h), only silent.
//
// Samples: a clip's samples are first read when a source of it is voiced.
// The loopback waits for a clip still rendering; a live device goes on and
// voices the source from its playhead once the clip is ready.
//
// Timing: OnAfterUpdate (after the per-frame updates, routines and tweens
// of a frame) hands each source's state to the device, then the loopback
// renders the frame's dt of sound.
//
// The system also owns the audio random stream: randomness of sound (pitch
// variation) draws from it, never from the scene's, so sound never shifts
// the game's random sequence.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Weak.h"

namespace engine {

class AudioSource;
class AudioDeviceOpening;
struct AudioBackend;

enum class AudioOutput { Device, Loopback, None };

struct AudioConfig {
    AudioOutput output = AudioOutput::None;
    std::string wavPath;  // Loopback only; empty renders without a file
    std::uint32_t seed = 1;
    // Why the output is None when it is asked for (shown in the warning).
    std::string offReason = "audio switched off";
    // Device only: the default output, already being opened beside other
    // start-up work (AudioDeviceOpening.h); without it the system opens it.
    std::shared_ptr<AudioDeviceOpening> opening;
};

class AudioSystem : public EngineSystem {
public:
    static constexpr int kRenderRate = 44100;

    explicit AudioSystem(AudioConfig config = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // What is actually in use (None after a failed open).
    AudioOutput Output() const { return output_; }
    bool HasDevice() const { return output_ != AudioOutput::None; }
    Random& GetRandom() { return random_; }

    // Loopback: sample frames rendered so far and the loudest sample (0..1).
    long long RenderedFrames() const { return rendered_; }
    float Peak() const { return peak_; }

    // Finishes the WAV file; the device goes with the system.
    void Close();

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    void OnAfterUpdate(Scene& scene, float dt) override;

    LifeToken& Lifetime() { return life_; }

private:
    bool OpenDevice(std::string* why);
    bool OpenLoopback(std::string* why);
    void Voice(AudioSource& source);
    std::uint32_t BufferOf(const AudioClip& clip);
    void Render(float dt);

    LifeToken life_;
    AudioConfig config_;
    AudioOutput output_ = AudioOutput::None;
    std::unique_ptr<AudioBackend> backend_;
    Random random_;
    std::vector<Weak<AudioSource>> sources_;
    std::map<const AudioClip*, std::pair<AudioClipRef, std::uint32_t>> buffers_;
    WavFile wav_;
    double renderedTime_ = 0.0;
    long long rendered_ = 0;
    float peak_ = 0.f;
    std::vector<std::int16_t> scratch_;
};

}  // namespace engine
