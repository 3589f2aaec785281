#pragma once
// A small synthesiser that renders a clip from a recipe: layers of notes on
// one waveform each, shaped by an envelope, optional pitch glide, vibrato,
// frequency modulation (bells, coins), unison detune (pads), simple
// filters, then an echo on the mix, normalised to the recipe's gain.
// Rendering is deterministic: the noise of a layer comes from its own seed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class SynthWave { Sine, Triangle, Square, Saw, Noise };

struct SynthNote {
    float start = 0.f;     // seconds into the clip
    float duration = 0.f;  // seconds the note is held (the release follows)
    float frequency = 440.f;
    float velocity = 1.f;
};

struct SynthLayer {
    SynthWave wave = SynthWave::Sine;
    float gain = 1.f;
    // Envelope, seconds (sustain is a level 0..1).
    float attack = 0.005f, decay = 0.1f, sustain = 0.7f, release = 0.1f;
    float glide = 0.f;         // semitones the pitch slides over each note
    float glideTime = 0.f;     // seconds of the slide (0: the note's duration)
    float vibratoRate = 0.f;   // Hz
    float vibratoDepth = 0.f;  // semitones
    float fmRatio = 0.f;       // modulator frequency / carrier (0: no FM)
    float fmIndex = 0.f;       // modulation depth at the note's start
    float fmDecay = 0.f;       // seconds for the depth to halve (0: constant)
    int voices = 1;            // unison voices, spread over detune cents
    float detune = 0.f;
    float lowpass = 0.f;   // Hz, 0: off (two poles)
    float highpass = 0.f;  // Hz, 0: off
    std::uint32_t seed = 1;
    std::vector<SynthNote> notes;
};

struct SynthRecipe {
    std::string name;
    float length = 1.f;  // seconds
    float gain = 0.8f;   // peak of the finished clip, 0..1
    // Sound past the end wraps to the start, so a looping clip has no seam.
    bool wrap = false;
    float echoDelay = 0.f;  // seconds, 0: no echo
    float echoFeedback = 0.f;
    float echoMix = 0.f;
    std::vector<SynthLayer> layers;
};

// The clips come back at once with their lengths; their samples render in
// the background once one of them is wanted (AudioClip::Prepare, Request or
// Samples, which waits for them), and never when none is. Several recipes at
// once share a few of the machine's cores; the samples are the same as one
// by one.
AudioClipRef RenderRecipe(const SynthRecipe& recipe, int sampleRate = 44100);
std::vector<AudioClipRef> RenderRecipes(const std::vector<SynthRecipe>& recipes, int sampleRate = 44100);

// Frequency of a note name such as "C4", "F#3" or "Bb5" (A4 = 440 Hz); 0
// when the name is not a note.
float NoteFrequency(const std::string& name);

}  // namespace engine
