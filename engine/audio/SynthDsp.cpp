/*
 * Turns synthesised notes into float buffers, and their sum into 16-bit samples. RenderNote takes
 * its frame range from NoteSpan, then runs an oscillator per voice through Wave and shapes it with
 * Envelope. Filter works on a layer's buffer afterwards, and Finish puts the mix through Echo,
 * folding or trimming, peak scaling and fades. The noise state is passed by reference and advances
 * with each noise sample, so the order of notes sharing one state changes the result.
 */
#include "engine/audio/SynthDsp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine::synth {

namespace {

constexpr float kTwoPi = 2.f * math::kPi;

// Only the release branch reads atHold, so RenderNote can obtain that level by calling this with t
// equal to held and a dummy 0.
float Envelope(const SynthLayer& l, float t, float held, float atHold) {
    if (t > held) {
        // Release from the level reached at the end of the hold.
        const float r = l.release > 0.f ? (t - held) / l.release : 1.f;
        // The fall is squared: halfway through the release a quarter of atHold is left.
        return r >= 1.f ? 0.f : atHold * (1.f - r) * (1.f - r);
    }
    float level;
    if (t < l.attack) {
        level = l.attack > 0.f ? t / l.attack : 1.f;
    } else if (t < l.attack + l.decay) {
        // Getting here means attack <= t < attack + decay, so decay is above zero. With attack
        // 0.1, decay 0.2 and sustain 0.5, t = 0.2 gives u = 0.5 and a level of 0.75.
        const float u = (t - l.attack) / l.decay;
        level = 1.f + (l.sustain - 1.f) * u;
    } else {
        level = l.sustain;
    }
    return level;
}

// Phase counts cycles, not radians, and may leave 0..1 once FM is added, hence the floors in the
// shapes below.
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
            // Xorshift maps zero to zero, so the state must start non-zero to give noise.
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            return static_cast<float>(noise) / 2147483648.f - 1.f;
    }
    return 0.f;
}

// The echo adds a delayed, fed-back copy of the dry mix. Only one delay's
// worth of the dry mix and of the echo is kept, in a ring, instead of a
// second buffer as long as the clip.
void Echo(const SynthRecipe& r, int rate, std::vector<float>& mix) {
    if (r.echoDelay <= 0.f || r.echoMix <= 0.f) return;
    const auto delay = static_cast<std::size_t>(r.echoDelay * static_cast<float>(rate));
    if (delay == 0) return;
    std::vector<float> dry(std::min(delay, mix.size())), wet(dry.size());
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const std::size_t slot = i % delay;
        // The slot still holds the values of delay frames ago, so it is read before being
        // overwritten. A lone 1 at frame 0 with delay 3 and feedback 0.5 gives w = 1 at frame 3
        // and 0.5 at frame 6.
        const float w = i >= delay ? dry[slot] + wet[slot] * r.echoFeedback : 0.f;
        dry[slot] = mix[i];
        wet[slot] = w;
        mix[i] += w * r.echoMix;
    }
}

}  // namespace

Span NoteSpan(const SynthLayer& l, const SynthNote& n, int rate) {
    const auto first = static_cast<long long>(n.start * static_cast<float>(rate));
    // The extra frame makes up for truncation: 0.25 s held plus 0.25 s release at 1000 Hz gives
    // 501 frames.
    const auto count = static_cast<long long>((n.duration + l.release) * static_cast<float>(rate)) + 1;
    return {first, first + count};
}

void RenderNote(const SynthLayer& l, const SynthNote& n, int rate, long long base, std::vector<float>& out,
                std::uint32_t& noise) {
    const Span span = NoteSpan(l, n, rate);
    const long long first = span.first, count = span.end - span.first;
    // The buffer only grows, so sums from earlier notes stay.
    if (span.end - base > static_cast<long long>(out.size()))
        out.resize(static_cast<std::size_t>(span.end - base), 0.f);
    const int voices = std::max(1, l.voices);
    const float glideTime = l.glideTime > 0.f ? l.glideTime : std::max(n.duration, 1e-3f);
    const float atHold = Envelope(l, n.duration, n.duration, 0.f);
    // Only a glide or a vibrato moves the pitch within a note.
    const bool moving = l.glide != 0.f || l.vibratoDepth > 0.f;
    for (int v = 0; v < voices; ++v) {
        // Detune is the full width in cents: 3 voices with detune 12 sit at -6, 0 and +6.
        const float spread = voices > 1 ? (static_cast<float>(v) / (voices - 1) - 0.5f) * l.detune : 0.f;
        // Dividing by the square root keeps loudness roughly level as voices are added.
        const float voiceGain = n.velocity * l.gain / std::sqrt(static_cast<float>(voices));
        // Staggered start phases keep the voices from beginning in step.
        double phase = static_cast<double>(v) * 0.37, modPhase = 0.0;
        const float detuned = n.frequency * std::exp2(spread / 1200.f);
        for (long long i = 0; i < count; ++i) {
            const long long at = first + i;
            if (at < base) continue;
            const float t = static_cast<float>(i) / static_cast<float>(rate);
            const float env = Envelope(l, t, n.duration, atHold);
            // The time check matters because an attack also starts at zero, which must not end the
            // note.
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
                // The depth is in radians, so it is divided by 2 pi to match a phase in cycles.
                p += depth * std::sin(kTwoPi * static_cast<float>(modPhase)) / kTwoPi;
                modPhase += f * l.fmRatio / rate;
                modPhase -= std::floor(modPhase);
            }
            const float s = Wave(l.wave, p, noise) * env * voiceGain;
            out[static_cast<std::size_t>(at - base)] += s;
            phase += f / rate;
            // Wrapping keeps the phase small, so its conversion to float stays precise in long
            // notes.
            phase -= std::floor(phase);
        }
    }
}

// Filter state starts at zero on each call, so a layer split over several calls would not give the
// same output.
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
            // Subtracting the low-passed signal leaves the highs.
            x -= low;
        }
    }
}

std::size_t FramesOf(const SynthRecipe& recipe, int rate) {
    return static_cast<std::size_t>(std::max(0.f, recipe.length) * static_cast<float>(rate));
}

AudioSamples Finish(const SynthRecipe& recipe, int sampleRate, std::vector<float> mix) {
    const std::size_t length = FramesOf(recipe, sampleRate);
    Echo(recipe, sampleRate, mix);
    if (recipe.wrap && length > 0) {
        // The tail past the loop's end is added onto its start, so releases and echoes carry over
        // the seam.
        for (std::size_t i = length; i < mix.size(); ++i) mix[i % length] += mix[i];
    }
    // This cuts the tail, or pads with silence when the mix is shorter than the clip.
    mix.resize(length);
    float peak = 0.f;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    // The loudest sample lands on the gain; a silent mix gets scale 0 instead of a division by
    // zero.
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

}  // namespace engine::synth
