/*
 * Turns recipes into clips that can be handed out before their samples exist, and note names into
 * frequencies. RenderRecipes puts its recipes in one shared SynthBatch; each clip gets its length,
 * a future for its samples, and the batch with its own index.
 */
#include "engine/audio/Synth.h"

#include <cmath>

#include "engine/audio/SynthBatch.h"

namespace engine {

std::vector<AudioClipRef> RenderRecipes(const std::vector<SynthRecipe>& recipes, int sampleRate) {
    auto batch = std::make_shared<SynthBatch>(recipes, sampleRate);
    std::vector<AudioClipRef> clips;
    for (std::size_t r = 0; r < recipes.size(); ++r)
        clips.push_back(
            AudioClip::Pending(recipes[r].name, sampleRate, batch->Frames(r), batch->Samples(r), batch, r));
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
    // Exactly one digit must be left, so "C10" and "C4x" give 0.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return 0.f;
    octave = name[i] - '0';
    if (negative) octave = -octave;
    // A4 gives (4 + 1) * 12 + 9 = 69 and so 440 Hz. Cb4 has semitone -1 and gives 59, the same as
    // B3.
    const int midi = (octave + 1) * 12 + semitone;
    return 440.f * std::exp2(static_cast<float>(midi - 69) / 12.f);
}

}  // namespace engine
