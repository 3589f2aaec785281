#pragma once
// A sound held in memory: mono 16-bit PCM at its own sample rate. Clips are
// made once and shared read-only by every source that plays them.
//
// A clip's length is known from the start; its samples may still be in the
// making, or not begun (the game's own clips are rendered only once a sound
// device may play them): Samples() asks for them and waits. Only the sound
// device reads samples, so a run without one never renders a sample, and the
// play state, which needs the length only, never depends on rendering.
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClipMaker.h"

namespace engine {

class AudioClip;
using AudioClipRef = std::shared_ptr<const AudioClip>;
using AudioSamples = std::vector<std::int16_t>;

class AudioClip {
public:
    static AudioClipRef FromSamples(std::string name, int sampleRate, AudioSamples samples);
    // frames: the length the samples will have; maker (when there is one)
    // makes them on demand, this clip as its number index.
    static AudioClipRef Pending(std::string name, int sampleRate, std::size_t frames,
                                std::shared_future<AudioSamples> samples,
                                std::shared_ptr<AudioClipMaker> maker = nullptr, std::size_t index = 0);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    std::size_t Frames() const { return frames_; }
    // Seconds at pitch 1.
    float Length() const {
        return sampleRate_ > 0 ? static_cast<float>(frames_) / static_cast<float>(sampleRate_) : 0.f;
    }
    // The samples are there: Samples() would not wait.
    bool Ready() const { return samples_.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
    // Begins rendering every clip of this one's maker in the background.
    void Prepare() const {
        if (maker_) maker_->Start();
    }
    // This clip is wanted soon: it renders next; returns at once.
    void Request() const {
        if (maker_ && !Ready()) maker_->Want(index_);
    }
    // Asks for the samples and waits for them.
    const AudioSamples& Samples() const {
        Request();
        return samples_.get();
    }

private:
    std::string name_;
    int sampleRate_ = 44100;
    std::size_t frames_ = 0;
    std::shared_future<AudioSamples> samples_;
    std::shared_ptr<AudioClipMaker> maker_;
    std::size_t index_ = 0;
};

inline AudioClipRef AudioClip::FromSamples(std::string name, int sampleRate, AudioSamples samples) {
    std::promise<AudioSamples> ready;
    const std::size_t frames = samples.size();
    ready.set_value(std::move(samples));
    return Pending(std::move(name), sampleRate, frames, ready.get_future().share());
}

inline AudioClipRef AudioClip::Pending(std::string name, int sampleRate, std::size_t frames,
                                       std::shared_future<AudioSamples> samples,
                                       std::shared_ptr<AudioClipMaker> maker, std::size_t index) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->sampleRate_ = sampleRate;
    clip->frames_ = frames;
    clip->samples_ = std::move(samples);
    clip->maker_ = std::move(maker);
    clip->index_ = index;
    return clip;
}

}  // namespace engine
