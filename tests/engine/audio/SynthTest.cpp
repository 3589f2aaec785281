// The synthesiser: deterministic clips of the recipe's length and peak, and
// the note names the recipes are written in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

// Notes far apart, more of them than a layer is cut into pieces, with an
// echo: every note sounds from its own frame, with silence between.
engine::SynthRecipe Spaced(const char* name, float length, bool echo) {
    engine::SynthRecipe r;
    r.name = name;
    r.length = length;
    if (echo) {
        r.echoDelay = 0.05f;
        r.echoFeedback = 0.3f;
        r.echoMix = 0.5f;
    }
    engine::SynthLayer tone;
    tone.attack = 0.002f;
    tone.release = 0.01f;
    for (int n = 0; n < 6; ++n)
        tone.notes.push_back({0.1f + 0.15f * static_cast<float>(n), 0.02f, 880.f, 1.f});
    r.layers = {tone};
    return r;
}

TEST(Synth, ClipsHaveTheirLengthsAtOnceAndTheSameSamplesWhicheverIsWantedFirst) {
    const std::vector<engine::SynthRecipe> recipes = {Recipe(false), Recipe(true), Spaced("dry", 1.f, false),
                                                      Spaced("echo", 1.2f, true)};
    const std::vector<std::size_t> frames = {11025, 11025, 22050, 26460};
    const struct {
        const char* what;
        std::vector<std::size_t> wanted;  // read in this order; empty: all prepared first
    } cases[] = {{"in order", {0, 1, 2, 3}}, {"the last first", {3, 0, 2, 1}}, {"all prepared", {}}};
    std::vector<engine::AudioSamples> alone;
    for (const auto& r : recipes) alone.push_back(engine::RenderRecipe(r, 22050)->Samples());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto clips = engine::RenderRecipes(recipes, 22050);
        for (std::size_t i = 0; i < clips.size(); ++i) EXPECT_EQ(clips[i]->Frames(), frames[i]) << i;
        if (c.wanted.empty()) clips.front()->Prepare();
        for (std::size_t i : c.wanted) EXPECT_EQ(clips[i]->Samples(), alone[i]) << recipes[i].name;
        for (std::size_t i = 0; i < clips.size(); ++i) {
            EXPECT_EQ(clips[i]->Samples(), alone[i]) << recipes[i].name;
            EXPECT_TRUE(clips[i]->Ready());
        }
    }
    // The dry notes start 0.15 s apart: silence up to each one's first frame,
    // sound within its 20 ms, silence again after its release.
    const engine::AudioSamples& dry = alone[2];
    for (int n = 0; n < 6; ++n) {
        SCOPED_TRACE(n);
        const std::size_t start = static_cast<std::size_t>((0.1f + 0.15f * static_cast<float>(n)) * 22050.f);
        const auto quiet = [&](std::size_t from, std::size_t to) {
            return std::all_of(dry.begin() + from, dry.begin() + to, [](std::int16_t v) { return v == 0; });
        };
        EXPECT_TRUE(quiet(start - 600, start + 1));
        EXPECT_FALSE(quiet(start + 1, start + 400));
        EXPECT_TRUE(quiet(start + 700, start + 3000));
    }
}

#ifdef __GLIBC__
std::size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Long clips of several layers, each cut into pieces: once every clip is
// rendered the batch holds the clips' samples and little more, not the
// pieces' buffers and the layers' sums they were made from (tens of
// megabytes for the game's music).
TEST(Synth, ARenderedBatchHoldsItsClipsAndNotThePiecesTheyWereMadeOf) {
    constexpr int kRate = 44100;
    constexpr float kSeconds = 8.f;
    std::vector<engine::SynthRecipe> recipes;
    for (const char* name : {"a", "b", "c", "d"}) {
        engine::SynthRecipe r;
        r.name = name;
        r.length = kSeconds;
        for (engine::SynthWave wave :
             {engine::SynthWave::Sine, engine::SynthWave::Saw, engine::SynthWave::Noise}) {
            engine::SynthLayer layer;
            layer.wave = wave;
            layer.release = 0.05f;
            for (float t = 0.f; t < kSeconds; t += 0.25f) layer.notes.push_back({t, 0.2f, 330.f, 0.5f});
            r.layers.push_back(layer);
        }
        recipes.push_back(r);
    }
    const std::size_t before = HeapInUse();
    const auto clips = engine::RenderRecipes(recipes, kRate);
    std::size_t samples = 0;
    for (const auto& c : clips) samples += c->Samples().size() * sizeof(std::int16_t);
    const std::size_t held = HeapInUse() - before;
    // The pieces alone came to about 4 clips x 3 layers x 8 s of floats
    // (17 MB); a clip is handed over only once its float mix is gone.
    EXPECT_LT(held, samples + (1u << 20)) << "held " << held << " bytes for " << samples << " of samples";
}
#endif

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
