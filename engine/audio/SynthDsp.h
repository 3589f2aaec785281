#pragma once
// The synthesiser's sound itself, one step at a time: a note of a layer into
// a buffer, a layer's filters, then the finished clip from its mix (echo,
// wrap, peak, fades, 16-bit). The order of the sums is fixed, so a clip
// comes out the same however its notes were shared between threads.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace engine::synth {

// The frames [first, end) a note of the layer sounds over, release included.
struct Span {
    long long first = 0, end = 0;
};
Span NoteSpan(const SynthLayer& layer, const SynthNote& note, int rate);

// Adds the note into out, whose first element is frame base of the clip.
void RenderNote(const SynthLayer& layer, const SynthNote& note, int rate, long long base,
                std::vector<float>& out, std::uint32_t& noise);

// The layer's low- and high-pass, in place over the whole layer.
void Filter(const SynthLayer& layer, int rate, std::vector<float>& buffer);

// The clip's frames at this rate.
std::size_t FramesOf(const SynthRecipe& recipe, int rate);

// The finished samples from the sum of every filtered layer (consumed).
AudioSamples Finish(const SynthRecipe& recipe, int rate, std::vector<float> mix);

}  // namespace engine::synth
