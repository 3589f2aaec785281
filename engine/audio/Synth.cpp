#include "engine/audio/Synth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <thread>

#include "engine/core/Math.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.f * math::kPi;

float Envelope(const SynthLayer& l, float t, float held, float atHold) {
    if (t > held) {
        // Release from the level reached at the end of the hold.
        const float r = l.release > 0.f ? (t - held) / l.release : 1.f;
        return r >= 1.f ? 0.f : atHold * (1.f - r) * (1.f - r);
    }
    float level;
    if (t < l.attack) {
        level = l.attack > 0.f ? t / l.attack : 1.f;
    } else if (t < l.attack + l.decay) {
        const float u = (t - l.attack) / l.decay;
        level = 1.f + (l.sustain - 1.f) * u;
    } else {
        level = l.sustain;
    }
    return level;
}

float Wave(SynthWave wave, float phase, std::uint32_t& noise) {
    switch (wave) {
        case SynthWave::Sine:
            return std::sin(kTwoPi * phase);
        case SynthWave::Triangle:
            return 4.f * std::abs(phase - std::floor(phase + 0.5f)) - 1.f;
        case SynthWave::Square:
            return phase - std::floor(phase) < 0.5f ? 0.8f : -0.8f;
        case SynthWave::Saw:
            return 2.f * (phase - std::floor(phase + 0.5f)) * 0.8f;
        case SynthWave::Noise:
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise) / 2147483648.f - 1.f;
    }
    return 0.f;
}

void RenderNote(const SynthLayer& l, const SynthNote& n, int rate, std::vector<float>& out,
                std::uint32_t& noise) {
    const auto first = static_cast<long long>(n.start * static_cast<float>(rate));
    const auto count = static_cast<long long>((n.duration + l.release) * static_cast<float>(rate)) + 1;
    if (first + count > static_cast<long long>(out.size()))
        out.resize(static_cast<std::size_t>(first + count), 0.f);
    const int voices = std::max(1, l.voices);
    const float glideTime = l.glideTime > 0.f ? l.glideTime : std::max(n.duration, 1e-3f);
    const float atHold = Envelope(l, n.duration, n.duration, 0.f);
    // Only a glide or a vibrato moves the pitch within a note.
    const bool moving = l.glide != 0.f || l.vibratoDepth > 0.f;
    for (int v = 0; v < voices; ++v) {
        const float spread = voices > 1 ? (static_cast<float>(v) / (voices - 1) - 0.5f) * l.detune : 0.f;
        const float voiceGain = n.velocity * l.gain / std::sqrt(static_cast<float>(voices));
        double phase = static_cast<double>(v) * 0.37, modPhase = 0.0;
        const float detuned = n.frequency * std::exp2(spread / 1200.f);
        for (long long i = 0; i < count; ++i) {
            const long long at = first + i;
            if (at < 0) continue;
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float env = Envelope(l, t, n.duration, atHold);
            if (env <= 0.f && t > n.duration) break;
            float f = detuned;
            if (moving) {
                float semis = l.glide * std::min(1.f, t / glideTime);
                if (l.vibratoDepth > 0.f) semis += l.vibratoDepth * std::sin(kTwoPi * l.vibratoRate * t);
                f *= std::exp2(semis / 12.f);
            }
            float p = static_cast<float>(phase);
            if (l.fmRatio > 0.f) {
                const float depth = l.fmDecay > 0.f ? l.fmIndex * std::exp2(-t / l.fmDecay) : l.fmIndex;
                p += depth * std::sin(kTwoPi * static_cast<float>(modPhase)) / kTwoPi;
                modPhase += f * l.fmRatio / rate;
                modPhase -= std::floor(modPhase);
            }
            const float s = Wave(l.wave, p, noise) * env * voiceGain;
            out[static_cast<std::size_t>(at)] += s;
            phase += f / rate;
            phase -= std::floor(phase);
        }
    }
}

void Filter(const SynthLayer& l, int rate, std::vector<float>& buffer) {
    if (l.lowpass > 0.f) {
        // Two poles in a row: a gentle 12 dB per octave, soft on the ear.
        const float a = 1.f - std::exp(-kTwoPi * l.lowpass / static_cast<float>(rate));
        float y1 = 0.f, y2 = 0.f;
        for (float& x : buffer) {
            y1 += a * (x - y1);
            x = y2 += a * (y1 - y2);
        }
    }
    if (l.highpass > 0.f) {
        const float a = 1.f - std::exp(-kTwoPi * l.highpass / static_cast<float>(rate));
        float low = 0.f;
        for (float& x : buffer) {
            low += a * (x - low);
            x -= low;
        }
    }
}

void Echo(const SynthRecipe& r, int rate, std::vector<float>& mix) {
    if (r.echoDelay <= 0.f || r.echoMix <= 0.f) return;
    const auto delay = static_cast<std::size_t>(r.echoDelay * static_cast<float>(rate));
    if (delay == 0) return;
    std::vector<float> wet(mix.size(), 0.f);
    for (std::size_t i = delay; i < mix.size(); ++i)
        wet[i] = mix[i - delay] + wet[i - delay] * r.echoFeedback;
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] += wet[i] * r.echoMix;
}

}  // namespace

namespace {

// One piece of work: a run of one layer's notes into its own buffer.
struct Job {
    const SynthLayer* layer = nullptr;
    std::size_t from = 0, to = 0;
    std::size_t length = 0;
    bool lastOfLayer = false;
    std::vector<float> samples;
};

std::size_t FramesOf(const SynthRecipe& recipe, int sampleRate) {
    return static_cast<std::size_t>(std::max(0.f, recipe.length) * static_cast<float>(sampleRate));
}

AudioSamples Finish(const SynthRecipe& recipe, int sampleRate, std::vector<float> mix) {
    const std::size_t length = FramesOf(recipe, sampleRate);
    Echo(recipe, sampleRate, mix);
    if (recipe.wrap && length > 0) {
        for (std::size_t i = length; i < mix.size(); ++i) mix[i % length] += mix[i];
    }
    mix.resize(length);
    float peak = 0.f;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    const float scale = peak > 0.f ? std::clamp(recipe.gain, 0.f, 1.f) / peak : 0.f;
    AudioSamples out(length);
    // Short fades at both ends keep a one-shot clip from clicking; a wrapped
    // loop joins itself and keeps its ends.
    const std::size_t edge = recipe.wrap ? 0 : std::min<std::size_t>(length / 2, sampleRate / 500);
    for (std::size_t i = 0; i < length; ++i) {
        float s = mix[i] * scale;
        if (edge > 0) {
            if (i < edge) s *= static_cast<float>(i) / edge;
            if (length - 1 - i < edge) s *= static_cast<float>(length - 1 - i) / edge;
        }
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    }
    return out;
}

// The clips of one RenderRecipes call and the thread that renders them. The
// clips keep it alive; the last one to go waits for the thread.
struct Batch {
    std::vector<SynthRecipe> recipes;
    int sampleRate = 44100;
    std::vector<std::vector<Job>> jobs;
    std::vector<std::promise<AudioSamples>> ready;
    std::future<void> driver;  // last: destroyed (and waited for) first

    void Plan() {
        // A tonal layer's notes go in a few fixed chunks (a noise layer's
        // notes share one noise stream, so they stay in one).
        constexpr std::size_t kChunks = 4;
        jobs.resize(recipes.size());
        for (std::size_t r = 0; r < recipes.size(); ++r)
            for (const SynthLayer& layer : recipes[r].layers) {
                const std::size_t chunks = std::max<std::size_t>(
                    1, layer.wave == SynthWave::Noise ? 1 : std::min(kChunks, layer.notes.size()));
                for (std::size_t c = 0; c < chunks; ++c)
                    jobs[r].push_back({&layer,
                                       layer.notes.size() * c / chunks,
                                       layer.notes.size() * (c + 1) / chunks,
                                       FramesOf(recipes[r], sampleRate),
                                       c + 1 == chunks,
                                       {}});
            }
    }

    // A fixed set of workers takes the chunks in turn; each clip's chunks are
    // then summed in a fixed order, so the clips do not depend on the threads.
    void Run() {
        std::vector<Job*> queue;
        for (auto& list : jobs)
            for (Job& job : list) queue.push_back(&job);
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i = next++; i < queue.size(); i = next++) {
                Job& job = *queue[i];
                job.samples.assign(job.length, 0.f);
                std::uint32_t noise = job.layer->seed ? job.layer->seed : 1u;
                for (std::size_t n = job.from; n < job.to; ++n)
                    RenderNote(*job.layer, job.layer->notes[n], sampleRate, job.samples, noise);
            }
        };
        const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
        std::vector<std::thread> threads;
        for (unsigned w = 1; w < workers; ++w) threads.emplace_back(work);
        work();
        for (auto& t : threads) t.join();
        for (std::size_t r = 0; r < recipes.size(); ++r) ready[r].set_value(Mix(r));
    }

    AudioSamples Mix(std::size_t r) {
        std::vector<float> mix(FramesOf(recipes[r], sampleRate), 0.f), layerSum;
        for (Job& job : jobs[r]) {
            if (job.samples.size() > layerSum.size()) layerSum.resize(job.samples.size(), 0.f);
            for (std::size_t i = 0; i < job.samples.size(); ++i) layerSum[i] += job.samples[i];
            job.samples = {};
            if (!job.lastOfLayer) continue;
            Filter(*job.layer, sampleRate, layerSum);
            if (layerSum.size() > mix.size()) mix.resize(layerSum.size(), 0.f);
            for (std::size_t i = 0; i < layerSum.size(); ++i) mix[i] += layerSum[i];
            layerSum.clear();
        }
        return Finish(recipes[r], sampleRate, std::move(mix));
    }
};

}  // namespace

std::vector<AudioClipRef> RenderRecipes(const std::vector<SynthRecipe>& recipes, int sampleRate) {
    auto batch = std::make_shared<Batch>();
    batch->recipes = recipes;
    batch->sampleRate = sampleRate;
    batch->ready.resize(recipes.size());
    batch->Plan();
    std::vector<AudioClipRef> clips;
    for (std::size_t r = 0; r < recipes.size(); ++r)
        clips.push_back(AudioClip::Pending(recipes[r].name, sampleRate, FramesOf(recipes[r], sampleRate),
                                           batch->ready[r].get_future().share(), batch));
    Batch* work = batch.get();
    batch->driver = std::async(std::launch::async, [work] { work->Run(); });
    return clips;
}

AudioClipRef RenderRecipe(const SynthRecipe& recipe, int sampleRate) {
    return RenderRecipes({recipe}, sampleRate).front();
}

float NoteFrequency(const std::string& name) {
    if (name.size() < 2) return 0.f;
    static constexpr int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = name[0];
    if (letter < 'A' || letter > 'G') return 0.f;
    int semitone = kSemis[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return 0.f;
    int octave = 0;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return 0.f;
    octave = name[i] - '0';
    if (negative) octave = -octave;
    const int midi = (octave + 1) * 12 + semitone;
    return 440.f * std::exp2(static_cast<float>(midi - 69) / 12.f);
}

}  // namespace engine
