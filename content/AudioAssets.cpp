/*
 * Reads audio.json, turns its clip descriptions into synthesiser recipes and links the game's
 * tracks and sounds to the resulting clips. LoadAudio reads the pool sizes, collects one recipe
 * per clip through ReadRecipe and ReadLayer, passes them all to RenderRecipes in one call and only
 * then runs ReadSettings, which needs the filled clip table to resolve names. Notes from a layer's
 * explicit list and from its step pattern end up in the same vector, in that order.
 */
#include "content/AudioAssets.h"

#include <sstream>

#include "content/AssetFiles.h"
#include "content/JsonReader.h"
#include "engine/audio/Synth.h"

namespace content {

namespace {
const std::string kFile = "audio.json";

// The range constructor builds each std::string explicitly from its string_view; there is no
// implicit conversion between the two.
std::vector<std::string> Names(const std::string_view* names, std::size_t count) {
    return {names, names + count};
}

// Takes a number as Hz, strictly between 0 and 20000, or a string for NoteFrequency, where a
// result of 0 or less means it is not a note. So 440 passes and 20000 does not. No return follows
// the Fail call, so this function depends on Fail never returning.
float ReadPitch(const Json& value, const JsonReader& r, const std::string& field) {
    if (value.is_number()) {
        const float hz = value.get<float>();
        if (hz > 0.f && hz < 20000.f) return hz;
    } else if (value.is_string()) {
        if (const float hz = engine::NoteFrequency(value.get<std::string>()); hz > 0.f) return hz;
    }
    r.Fail(field, value, "not a pitch (a note name such as C4 or F#3, or a frequency in Hz)");
}

// Appends one note per entry of the optional list. The shape is checked before any conversion,
// because get<float>() on a string would throw the JSON library's own exception, which does not
// name the field. A missing velocity counts as 1.
void ReadNoteList(JsonReader& r, engine::SynthLayer& layer) {
    const Json* notes = r.OptArray("notes");
    if (!notes) return;
    for (std::size_t i = 0; i < notes->size(); ++i) {
        const Json& n = (*notes)[i];
        const std::string field = "notes[" + std::to_string(i) + "]";
        if (!n.is_array() || n.size() < 3 || n.size() > 4 || !n[1].is_number() || !n[2].is_number() ||
            (n.size() == 4 && !n[3].is_number()))
            r.Fail(field, n, "a note is [pitch, start, duration] or [pitch, start, duration, velocity]");
        engine::SynthNote note;
        note.frequency = ReadPitch(n[0], r, field);
        note.start = n[1].get<float>();
        note.duration = n[2].get<float>();
        note.velocity = n.size() == 4 ? n[3].get<float>() : 1.f;
        if (note.start < 0.f || note.duration <= 0.f || note.velocity < 0.f || note.velocity > 4.f)
            r.Fail(field, n, "start must be 0 or more, duration above 0, velocity in 0..4");
        layer.notes.push_back(note);
    }
}

// Expands the step string into timed notes, added after those already in the layer. Steps are
// separated by whitespace. For example "C4 . E4 -" with step 0.5 and hold 0.9 gives C4 at 0 for
// 0.45 s and E4 at 1.0 for 0.45 + 0.5 = 0.95 s. Its length is 4 * 0.5 = 2 s, so in a second repeat
// E4 starts at 3.0.
void ReadPattern(JsonReader& layerReader, engine::SynthLayer& layer, float xPitch) {
    const Json* p = layerReader.OptObject("pattern");
    if (!p) return;
    JsonReader r(*p, layerReader.File(), layerReader.Entry() + ".pattern");
    const std::string steps = r.String("steps");
    const float step = r.Float("step", 0.01f, 10.f);
    const float start = r.OptFloat("start", 0.f, 600.f).value_or(0.f);
    const float hold = r.OptFloat("hold", 0.05f, 8.f).value_or(0.9f);
    const int repeat = r.OptInt("repeat", 1, 256).value_or(1);
    const float velocity = r.OptFloat("velocity", 0.f, 4.f).value_or(1.f);
    r.Done();
    std::vector<std::string> tokens;
    std::istringstream in(steps);
    for (std::string t; in >> t;) tokens.push_back(t);
    if (tokens.empty()) r.Fail("steps", Json(steps), "a pattern needs at least one step");
    const float length = step * static_cast<float>(tokens.size());
    for (int rep = 0; rep < repeat; ++rep) {
        // The half-open range from firstOfLast to endOfLast holds the notes of the latest step,
        // which "-" lengthens. It starts empty in each repeat, so a leading "-" is rejected and
        // cannot stretch a note of the explicit list or of the repeat before. Indices are used
        // because push_back may move the notes.
        std::size_t firstOfLast = layer.notes.size(), endOfLast = layer.notes.size();
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const std::string& t = tokens[i];
            const float at = start + length * static_cast<float>(rep) + step * static_cast<float>(i);
            if (t == ".") {
                // A rest empties the range, so a hold cannot reach back across it: "C4 . -" fails.
                firstOfLast = endOfLast = layer.notes.size();
                continue;
            }
            if (t == "-") {
                if (firstOfLast == endOfLast)
                    r.Fail("steps", Json(t), "'-' holds a note, but no note comes before it");
                // Lengthens each note of a chord by a whole step, without the hold factor. The
                // range stays as it is, so several "-" in a row add up.
                for (std::size_t k = firstOfLast; k < endOfLast; ++k) layer.notes[k].duration += step;
                continue;
            }
            firstOfLast = layer.notes.size();
            std::istringstream chord(t);
            for (std::string pitch; std::getline(chord, pitch, '+');) {
                engine::SynthNote note;
                // Decided for each pitch of a chord, so "x+E4" is valid too.
                note.frequency = pitch == "x" ? xPitch : engine::NoteFrequency(pitch);
                if (note.frequency <= 0.f)
                    r.Fail("steps", Json(t),
                           "not a step (a note such as C4, a chord C4+E4, '.', '-' or 'x')");
                note.start = at;
                note.duration = step * hold;
                note.velocity = velocity;
                layer.notes.push_back(note);
            }
            endOfLast = layer.notes.size();
        }
    }
}

engine::SynthLayer ReadLayer(const Json& j, const std::string& entry) {
    JsonReader r(j, kFile, entry);
    engine::SynthLayer l;
    // The names must stay in the order of engine::SynthWave, since the result is cast straight to
    // it.
    l.wave = static_cast<engine::SynthWave>(r.Enum("wave", {"sine", "triangle", "square", "saw", "noise"}));
    l.gain = r.OptFloat("gain", 0.f, 4.f).value_or(1.f);
    // The envelope falls back on the values a new SynthLayer already holds, so those defaults are
    // set in that type and not here.
    l.attack = r.OptFloat("attack", 0.f, 10.f).value_or(l.attack);
    l.decay = r.OptFloat("decay", 0.f, 10.f).value_or(l.decay);
    l.sustain = r.OptFloat("sustain", 0.f, 1.f).value_or(l.sustain);
    l.release = r.OptFloat("release", 0.f, 10.f).value_or(l.release);
    l.glide = r.OptFloat("glide", -48.f, 48.f).value_or(0.f);
    l.glideTime = r.OptFloat("glideTime", 0.f, 10.f).value_or(0.f);
    if (const Json* v = r.OptArray("vibrato")) {
        // The size is tested first, since indexing a const JSON array past its end is undefined
        // behaviour.
        if (v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            r.Fail("vibrato", *v, "vibrato is [rate Hz, depth semitones]");
        l.vibratoRate = (*v)[0].get<float>();
        l.vibratoDepth = (*v)[1].get<float>();
    }
    if (const Json* fm = r.OptArray("fm")) {
        if (fm->size() != 3 || !(*fm)[0].is_number() || !(*fm)[1].is_number() || !(*fm)[2].is_number() ||
            (*fm)[0].get<float>() <= 0.f)
            r.Fail("fm", *fm, "fm is [ratio above 0, index, halving seconds]");
        l.fmRatio = (*fm)[0].get<float>();
        l.fmIndex = (*fm)[1].get<float>();
        l.fmDecay = (*fm)[2].get<float>();
    }
    l.voices = r.OptInt("voices", 1, 8).value_or(1);
    l.detune = r.OptFloat("detune", 0.f, 100.f).value_or(0.f);
    l.lowpass = r.OptFloat("lowpass", 0.f, 20000.f).value_or(0.f);
    l.highpass = r.OptFloat("highpass", 0.f, 20000.f).value_or(0.f);
    // The upper limit is the largest signed 32-bit value, so the number fits before it becomes
    // unsigned. Layers that give no seed share seed 1.
    l.seed = static_cast<std::uint32_t>(r.OptInt("seed", 1, 2147483647).value_or(1));
    // Has to be settled before ReadPattern, which puts it in place of each "x".
    float xPitch = 440.f;
    if (auto note = r.OptString("note")) xPitch = ReadPitch(Json(*note), r, "note");
    ReadNoteList(r, l);
    ReadPattern(r, l, xPitch);
    // Tested after both readers because either form alone is enough. ReadNoteList accepts an empty
    // list, so a layer with "notes": [] and no pattern is stopped here.
    if (l.notes.empty()) r.Fail("notes", "a layer needs notes or a pattern");
    r.Done();
    return l;
}

engine::SynthRecipe ReadRecipe(const std::string& name, const Json& j) {
    JsonReader r(j, kFile, "clips." + name);
    engine::SynthRecipe c;
    c.name = name;
    c.length = r.Float("length", 0.05f, 120.f);
    c.gain = r.OptFloat("gain", 0.f, 1.f).value_or(0.8f);
    c.wrap = r.OptBool("wrap").value_or(false);
    if (const Json* e = r.OptArray("echo")) {
        // Feedback stays below 1 because each echo is scaled by it: at 0.95 the repeats still die
        // away, at 1 they would not.
        if (e->size() != 3 || !(*e)[0].is_number() || !(*e)[1].is_number() || !(*e)[2].is_number() ||
            (*e)[0].get<float>() < 0.f || (*e)[1].get<float>() < 0.f || (*e)[1].get<float>() > 0.95f ||
            (*e)[2].get<float>() < 0.f || (*e)[2].get<float>() > 1.f)
            r.Fail("echo", *e, "echo is [delay s >= 0, feedback 0..0.95, mix 0..1]");
        c.echoDelay = (*e)[0].get<float>();
        c.echoFeedback = (*e)[1].get<float>();
        c.echoMix = (*e)[2].get<float>();
    }
    const Json& layers = r.Array("layers");
    if (layers.empty()) r.Fail("layers", layers, "a clip needs at least one layer");
    // The index becomes part of the entry name, so an error points at, for example,
    // "clips.jump.layers[0]".
    for (std::size_t i = 0; i < layers.size(); ++i)
        c.layers.push_back(ReadLayer(layers[i], r.Entry() + ".layers[" + std::to_string(i) + "]"));
    r.Done();
    return c;
}

// Looks the name up in a.clips, so it works only after LoadAudio has filled that table.
engine::AudioClipRef ClipNamed(JsonReader& r, const AudioAssets& a) {
    const std::string name = r.String("clip");
    auto it = a.clips.find(name);
    if (it == a.clips.end()) r.Fail("clip", Json(name), "no clip of that name under \"clips\"");
    return it->second;
}

// Fills the track and sound lists in file order. The accepted type names come from the game's own
// tables, whose order must match the enums because the results are cast to them. std::size lets a
// name added to a table be accepted without a change here.
void ReadSettings(JsonReader r, AudioAssets& a) {
    a.settings.trackFadeTime = r.Float("trackFadeTime", 0.f, 60.f);
    const Json& tracks = r.Array("tracks");
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        JsonReader t(tracks[i], kFile, "settings.tracks[" + std::to_string(i) + "]");
        game::TrackSettings s;
        s.type = static_cast<game::EnumTrack>(
            t.Enum("type", Names(game::kEnumTrackNames, std::size(game::kEnumTrackNames))));
        s.clip = ClipNamed(t, a);
        s.looping = t.Bool("looping");
        t.Done();
        a.settings.tracks.push_back(s);
    }
    const Json& sounds = r.Array("sounds");
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        JsonReader t(sounds[i], kFile, "settings.sounds[" + std::to_string(i) + "]");
        game::SoundSettings s;
        s.type = static_cast<game::EnumSound>(
            t.Enum("type", Names(game::kEnumSoundNames, std::size(game::kEnumSoundNames))));
        s.clip = ClipNamed(t, a);
        s.randomizePitch = t.Bool("randomizePitch");
        t.Done();
        a.settings.sounds.push_back(s);
    }
    r.Done();
}
}  // namespace

AudioAssets LoadAudio(const std::string& root) {
    const Json doc = LoadObjectFile(root, kFile);
    JsonReader top(doc, kFile, "audio");
    AudioAssets a;
    a.sampleRate = top.OptInt("sampleRate", 8000, 96000).value_or(44100);
    {
        JsonReader pools(top.Object("pools"), kFile, "pools");
        a.soundSources = pools.Int("sounds", 1, 64);
        a.trackSources = pools.Int("tracks", 1, 8);
        // The range above already refuses 0 and anything over 8, so this catches just the value 1,
        // with a message that gives the reason.
        if (a.trackSources < 2)
            pools.Fail("tracks", Json(a.trackSources), "at least two track sources (a cross-fade needs two)");
        pools.Done();
    }
    // Every recipe is read (and checked) first, then all render together.
    const Json& clips = top.Object("clips");
    std::vector<engine::SynthRecipe> recipes;
    for (auto it = clips.begin(); it != clips.end(); ++it)
        recipes.push_back(ReadRecipe(it.key(), it.value()));
    // The result runs parallel to recipes: the loop below stores entry i under the name of recipe
    // i.
    const auto rendered = engine::RenderRecipes(recipes, a.sampleRate);
    for (std::size_t i = 0; i < recipes.size(); ++i) a.clips[recipes[i].name] = rendered[i];
    ReadSettings(JsonReader(top.Object("settings"), kFile, "settings"), a);
    top.Done();
    return a;
}

}  // namespace content
