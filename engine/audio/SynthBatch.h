#pragma once
// The clips of one RenderRecipes call and the threads that render them, on
// demand. Nothing renders before a clip is wanted (AudioClip::Prepare,
// Request or Samples); then a few workers (at most four, at a low priority,
// so they never hold up a frame) take the pieces of the clips in turn: the
// shortest clips first, a wanted one before every other. Each piece is one
// layer's run of notes in a buffer of its own that covers only those notes;
// the pieces of a clip are summed in a fixed order as soon as they are done,
// so the clips do not depend on the threads and few buffers are alive at
// once.
#include <atomic>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioClipMaker.h"
#include "engine/audio/Synth.h"

namespace engine {

class SynthBatch : public AudioClipMaker {
public:
    SynthBatch(std::vector<SynthRecipe> recipes, int sampleRate);
    ~SynthBatch() override;
    SynthBatch(const SynthBatch&) = delete;
    SynthBatch& operator=(const SynthBatch&) = delete;

    std::size_t Frames(std::size_t index) const;
    std::shared_future<AudioSamples> Samples(std::size_t index) { return ready_[index]; }

    void Start() override;
    void Want(std::size_t index) override;

private:
    // One piece of work: a run of one layer's notes.
    struct Job {
        const SynthLayer* layer = nullptr;
        std::size_t from = 0, to = 0;
        long long first = 0;     // the clip frame its buffer starts at
        std::size_t extent = 0;  // frames of the layer's sum it needs
        bool lastOfLayer = false;
        bool done = false;
        std::vector<float> samples;  // from frame first on
    };
    // A clip on its way: its pieces, and the sums of those folded in so far.
    struct Clip {
        std::vector<Job> jobs;
        std::size_t handedOut = 0, folded = 0;
        std::vector<float> mix, layerSum;
        std::mutex mutex;
    };
    struct Ticket {
        std::size_t clip = 0, job = 0;
    };

    void Plan(std::size_t index);
    bool Take(Ticket& ticket);
    void Work();
    void Render(Job& job) const;
    void Fold(std::size_t index);

    std::vector<SynthRecipe> recipes_;
    int sampleRate_ = 44100;
    std::vector<Clip> clips_;
    std::vector<std::promise<AudioSamples>> promises_;
    std::vector<std::shared_future<AudioSamples>> ready_;
    std::mutex queueMutex_;
    std::deque<std::size_t> queue_;  // clips with pieces still to hand out
    std::once_flag started_;
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};

}  // namespace engine
