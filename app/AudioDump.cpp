/*
 * Writes the "audio" object of the state snapshot, or nothing when the scene has no audio feature.
 * The volumes and current track come from that feature, the output from the audio system if there
 * is one, and both source pools are flattened into a single array, sounds before tracks.
 */
#include "app/StateDump.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "game/audio/AudioFeature.h"

namespace app {

namespace {
const char* OutputName(engine::AudioOutput output) {
    switch (output) {
        case engine::AudioOutput::Device:
            return "device";
        case engine::AudioOutput::Loopback:
            return "loopback";
        case engine::AudioOutput::None:
            // None shares the return below with a value outside the enumeration.
            break;
    }
    return "none";
}

// Appends to out, so the order of the calls sets the order of the pools.
void DumpPool(const char* pool, const std::vector<game::AudioFeature::Source>& sources, Json& out) {
    for (const auto& weak : sources) {
        const engine::AudioSource* s = weak.Get();
        if (!s) {
            // A source that is gone still takes a null entry, so the ones after it keep their
            // position in the pool.
            out.push_back(nullptr);
            continue;
        }
        // Stays null for a source without a clip, which keeps the "clip" key in each entry.
        Json clip = nullptr;
        if (s->Clip()) clip = s->Clip()->Name();
        out.push_back({{"pool", pool},
                       {"clip", clip},
                       {"playing", s->IsPlaying()},
                       {"volume", s->Volume()},
                       {"pitch", s->Pitch()}});
    }
}
}  // namespace

// Both volumes in percent, the output in use, and per source (sound pool
// first, in pool order) its pool, clip, play state, volume and pitch.
void DumpAudio(engine::Scene& scene, Json& j) {
    auto* audio = scene.FindObjectOfType<game::AudioFeature>();
    if (!audio) return;
    Json a;
    a["trackVolumeInPercent"] = audio->trackVolumeInPercent;
    a["soundsVolumeInPercent"] = audio->soundsVolumeInPercent;
    a["currentTrack"] = std::string(game::ToString(audio->_currentTrack));
    if (auto* system = scene.GetSystem<engine::AudioSystem>()) a["output"] = OutputName(system->Output());
    Json sources = Json::array();
    DumpPool("sounds", audio->soundsAudioSources, sources);
    DumpPool("tracks", audio->tracksAudioSources, sources);
    a["sources"] = sources;
    j["audio"] = a;
}

}  // namespace app
