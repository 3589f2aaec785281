#pragma once
#include <map>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/audio/AudioSettings.h"

namespace content {

// The game's sound: its clips, made by the synthesiser from the recipes of
// audio.json (their lengths at load, their samples only once wanted), the settings asset that names them, and
// the sizes of the two source pools.
struct AudioAssets {
    int sampleRate = 44100;
    int soundSources = 8;
    int trackSources = 2;
    game::AudioSettings settings;
    std::map<std::string, engine::AudioClipRef> clips;
};

// audio.json:
//   "sampleRate": 8000..96000 (default 44100)
//   "pools": { "sounds": 1..64, "tracks": 2..8 }
//   "settings": { "trackFadeTime": s >= 0,
//     "tracks": [ { "type": EnumTrack name, "clip": clip name, "looping" } ],
//     "sounds": [ { "type": EnumSound name, "clip": clip name,
//                   "randomizePitch" } ] }
//   "clips": { name: { "length": s, "gain": 0..1 (default 0.8), "wrap"
//     (default false: sound past the end is cut; true: it wraps, for loops),
//     "echo": [delay s, feedback 0..0.95, mix 0..1] (optional),
//     "layers": [ layer, ... ] } }
// A layer: "wave": sine|triangle|square|saw|noise, "gain" (default 1),
//   "attack", "decay", "sustain" (0..1), "release" (seconds; defaults
//   0.005, 0.1, 0.7, 0.1), "glide" (semitones over a note), "glideTime" (s),
//   "vibrato": [Hz, semitones], "fm": [ratio, index, halving s],
//   "voices" 1..8 with "detune" (cents), "lowpass" / "highpass" (Hz),
//   "seed" (noise), "note" (the pitch of an "x" step, default A4), and
//   notes in either or both forms:
//   "notes": [ [pitch, start s, duration s, velocity (optional)], ... ]
//   "pattern": { "steps": "C4 . E4 - G4+B4 x", "step": s, "start": s
//     (default 0), "hold": fraction of a step held (default 0.9),
//     "repeat": n (default 1), "velocity" (default 1) }
//   A pitch is a note name (C4, F#3, Bb5) or a frequency in Hz; a step is a
//   pitch or chord (pitches joined by +), "." a rest, "-" holds the note
//   before one step longer, "x" the layer's note.
// Every entry's type is a known name, every clip it names exists, and the
// track pool has at least two sources (a cross-fade needs two).
AudioAssets LoadAudio(const std::string& root);

}  // namespace content
