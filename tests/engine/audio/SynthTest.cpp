// The synthesiser: deterministic clips of the recipe's length and peak, and
// the note names the recipes are written in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/Synth.h"

namespace engine_test {
namespace {

engine::SynthRecipe Recipe(bool wrap) {
    engine::SynthRecipe r;
    r.name = "t";
    r.length = 0.5f;
    r.gain = 0.6f;
    r.wrap = wrap;
    engine::SynthLayer tone;
    tone.wave = engine::SynthWave::Square;
    tone.release = 0.3f;
    tone.notes = {{0.f, 0.1f, 440.f, 1.f}, {0.4f, 0.1f, 660.f, 1.f}};
    engine::SynthLayer noise;
    noise.wave = engine::SynthWave::Noise;
    noise.seed = 5;
    noise.lowpass = 2000.f;
    noise.notes = {{0.f, 0.05f, 440.f, 0.5f}};
    r.layers = {tone, noise};
    return r;
}

int Peak(const engine::AudioClip& c) {
    int peak = 0;
    for (auto s : c.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(Synth, ClipsAreDeterministicWithTheRecipesLengthAndPeak) {
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap ? "wrapped" : "cut");
        const auto a = engine::RenderRecipe(Recipe(wrap), 22050);
        const auto b = engine::RenderRecipe(Recipe(wrap), 22050);
        EXPECT_EQ(a->Samples(), b->Samples());
        EXPECT_EQ(a->Samples().size(), 11025u);
        EXPECT_EQ(a->Frames(), 11025u);
        EXPECT_NEAR(Peak(*a), 0.6 * 32767, 2);
        EXPECT_FLOAT_EQ(a->Length(), 0.5f);
    }
    // The last note rings past the end: cut, the clip starts with the first
    // note alone; wrapped, its tail is added to the start.
    const auto cut = engine::RenderRecipe(Recipe(false), 22050);
    const auto wrapped = engine::RenderRecipe(Recipe(true), 22050);
    EXPECT_NE(cut->Samples(), wrapped->Samples());
    EXPECT_EQ(cut->Samples().front(), 0) << "a one-shot fades in from silence";
}

TEST(Synth, NoteNames) {
    const struct {
        const char* name;
        float hz;
    } cases[] = {{"A4", 440.f}, {"C4", 261.626f}, {"F#3", 184.997f}, {"Bb5", 932.328f}, {"C-1", 8.176f},
                 {"H4", 0.f},   {"A", 0.f},       {"A44", 0.f},      {"c4", 0.f}};
    for (const auto& c : cases) EXPECT_NEAR(engine::NoteFrequency(c.name), c.hz, 0.01f) << c.name;
}

}  // namespace
}  // namespace engine_test
