#pragma once
// A sound held in memory: mono 16-bit PCM at its own sample rate. Clips are
// made once and shared read-only by every source that plays them.
//
// A clip's length is known from the start; its samples may still be in the
// making (the game renders its own clips in the background at start-up):
// Samples() waits for them. Only the sound device reads samples, so a run
// without one never waits, and the play state, which needs the length only,
// never depends on when rendering ends.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;
using AudioSamples = std::vector<std::int16_t>;

class AudioClip {
public:
    static AudioClipRef FromSamples(std::string name, int sampleRate, AudioSamples samples);
    // frames: the length the samples will have; keep: whatever must live as
    // long as the clip (the work that renders it).
    static AudioClipRef Pending(std::string name, int sampleRate, std::size_t frames,
                                std::shared_future<AudioSamples> samples,
                                std::shared_ptr<void> keep = nullptr);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t Frames() const { return frames_; }
    // Seconds at pitch 1.
    float Length() const {
        return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_) : 0.f;
    }
    // Waits for the samples when they are still being rendered.
    const AudioSamples& Samples() const { return samples_.get(); }

private:
    std::string name_;
    int sampleRate_ = 44100;
    std::size_t frames_ = 0;
    std::shared_future<AudioSamples> samples_;
    std::shared_ptr<void> keep_;
};

inline AudioClipRef AudioClip::FromSamples(std::string name, int sampleRate, AudioSamples samples) {
    std::promise<AudioSamples> ready;
    const std::size_t frames = samples.size();
    ready.set_value(std::move(samples));
    return Pending(std::move(name), sampleRate, frames, ready.get_future().share());
}

inline AudioClipRef AudioClip::Pending(std::string name, int sampleRate, std::size_t frames,
                                       std::shared_future<AudioSamples> samples, std::shared_ptr<void> keep) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->sampleRate_ = sampleRate;
    clip->frames_ = frames;
    clip->samples_ = std::move(samples);
    clip->keep_ = std::move(keep);
    return clip;
}

}  // namespace engine
