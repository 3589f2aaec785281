#include "engine/audio/SynthBatch.h"

#include <algorithm>
#include <numeric>

#include "engine/audio/SynthDsp.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

// A worker yields to the game's own threads: its clips are ready long
// before a sound needs them, or the one that waits for them says so.
void LowerThisThreadsPriority() {
#ifdef __linux__
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

}  // namespace

SynthBatch::SynthBatch(std::vector<SynthRecipe> recipes, int sampleRate)
    : recipes_(std::move(recipes)),
      sampleRate_(sampleRate),
      clips_(recipes_.size()),
      promises_(recipes_.size()) {
    for (std::size_t r = 0; r < recipes_.size(); ++r) {
        ready_.push_back(promises_[r].get_future().share());
        Plan(r);
        // A clip without a layer is silence, at once.
        if (clips_[r].jobs.empty())
            promises_[r].set_value(
                synth::Finish(recipes_[r], sampleRate_, std::vector<float>(Frames(r), 0.f)));
    }
    // The shortest clips first: the many short sounds are ready soon, the
    // long music loop comes last (or when it is wanted).
    std::vector<std::size_t> order(recipes_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return Frames(a) < Frames(b); });
    queue_.assign(order.begin(), order.end());
}

SynthBatch::~SynthBatch() {
    stop_ = true;
    for (std::thread& t : workers_) t.join();
}

std::size_t SynthBatch::Frames(std::size_t index) const {
    return synth::FramesOf(recipes_[index], sampleRate_);
}

void SynthBatch::Plan(std::size_t index) {
    // A tonal layer's notes go in a few fixed chunks (a noise layer's notes
    // share one noise stream, so they stay in one).
    constexpr std::size_t kChunks = 4;
    const std::size_t length = Frames(index);
    Clip& clip = clips_[index];
    for (const SynthLayer& layer : recipes_[index].layers) {
        const std::size_t chunks = std::max<std::size_t>(
            1, layer.wave == SynthWave::Noise ? 1 : std::min(kChunks, layer.notes.size()));
        for (std::size_t c = 0; c < chunks; ++c) {
            Job job;
            job.layer = &layer;
            job.from = layer.notes.size() * c / chunks;
            job.to = layer.notes.size() * (c + 1) / chunks;
            job.lastOfLayer = c + 1 == chunks;
            long long first = -1, end = 0;
            for (std::size_t n = job.from; n < job.to; ++n) {
                const synth::Span span = synth::NoteSpan(layer, layer.notes[n], sampleRate_);
                first = first < 0 ? span.first : std::min(first, span.first);
                end = std::max(end, span.end);
            }
            job.first = std::max(0LL, first);
            job.extent = std::max(length, static_cast<std::size_t>(end));
            clip.jobs.push_back(std::move(job));
        }
    }
}

void SynthBatch::Start() {
    std::call_once(started_, [this] {
        const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        for (unsigned w = 0; w < count; ++w) workers_.emplace_back([this] { Work(); });
    });
}

void SynthBatch::Want(std::size_t index) {
    {
        std::lock_guard lock(queueMutex_);
        const auto it = std::find(queue_.begin(), queue_.end(), index);
        if (it != queue_.end() && it != queue_.begin()) {
            queue_.erase(it);
            queue_.push_front(index);
        }
    }
    Start();
}

bool SynthBatch::Take(Ticket& ticket) {
    std::lock_guard lock(queueMutex_);
    while (!queue_.empty()) {
        const std::size_t r = queue_.front();
        Clip& clip = clips_[r];
        if (clip.handedOut < clip.jobs.size()) {
            ticket = {r, clip.handedOut++};
            return true;
        }
        queue_.pop_front();
    }
    return false;
}

void SynthBatch::Work() {
    LowerThisThreadsPriority();
    for (Ticket t; !stop_ && Take(t);) {
        Job& job = clips_[t.clip].jobs[t.job];
        Render(job);
        {
            std::lock_guard lock(clips_[t.clip].mutex);
            job.done = true;
        }
        Fold(t.clip);
    }
}

void SynthBatch::Render(Job& job) const {
    std::uint32_t noise = job.layer->seed ? job.layer->seed : 1u;
    for (std::size_t n = job.from; n < job.to; ++n)
        synth::RenderNote(*job.layer, job.layer->notes[n], sampleRate_, job.first, job.samples, noise);
}

// Sums the done pieces, in order, up to the first one still rendering: into
// the layer's sum, then each whole layer (filtered) into the mix. Past the
// last piece the clip is finished and handed over.
void SynthBatch::Fold(std::size_t index) {
    Clip& clip = clips_[index];
    std::unique_lock lock(clip.mutex);
    if (clip.folded == clip.jobs.size()) return;  // finished by another worker
    if (clip.mix.size() < Frames(index)) clip.mix.resize(Frames(index), 0.f);
    while (clip.folded < clip.jobs.size() && clip.jobs[clip.folded].done) {
        Job& job = clip.jobs[clip.folded++];
        if (job.extent > clip.layerSum.size()) clip.layerSum.resize(job.extent, 0.f);
        const auto first = static_cast<std::size_t>(job.first);
        for (std::size_t i = 0; i < job.samples.size(); ++i) clip.layerSum[first + i] += job.samples[i];
        // Released, not just emptied: "= {}" would keep every piece's
        // buffer allocated until the batch goes.
        std::vector<float>().swap(job.samples);
        if (!job.lastOfLayer) continue;
        synth::Filter(*job.layer, sampleRate_, clip.layerSum);
        if (clip.layerSum.size() > clip.mix.size()) clip.mix.resize(clip.layerSum.size(), 0.f);
        for (std::size_t i = 0; i < clip.layerSum.size(); ++i) clip.mix[i] += clip.layerSum[i];
        clip.layerSum.clear();
    }
    if (clip.folded < clip.jobs.size()) return;
    std::vector<float> mix = std::move(clip.mix);
    std::vector<float>().swap(clip.layerSum);
    lock.unlock();
    // Finished in a statement of its own: the float mix handed to Finish
    // lives until the end of the statement that makes the call, and whoever
    // waits for the clip must not find it still held.
    AudioSamples finished = synth::Finish(recipes_[index], sampleRate_, std::move(mix));
    promises_[index].set_value(std::move(finished));
}

}  // namespace engine
