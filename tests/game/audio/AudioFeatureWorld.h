/*
 * Builds a small scene for the sound player's tests, with pool sizes, fade time and audio output
 * taken from Options, and offers short ways to drive and read it. The constructor adds the systems
 * first, then creates the components and fills the settings and source pools before the build
 * ends. Tests call the feature directly, advance time in frames, and read the result from single
 * sources or as a list of strings for a whole pool. The raw pointers refer to things held by the
 * scene in world, so they must not outlive this struct.
 */
#pragma once
// A headless world with the sound player alone: the record container and
// AudioFeature on one object, real engine sources in its pools, the tween
// engine for the fades and the audio system (no device or loopback).
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"
#include "game/audio/AudioFeature.h"
#include "game/flow/SaveAndLoadDataFeature.h"
#include "support/TestWorld.h"

namespace audio_test {

// The sample count sets the length: 0.5 s at 8000 samples per second is 4000 samples. Tests depend
// on the length, which decides when a source ends, and on the name, which Pool prints.
inline engine::AudioClipRef SilentClip(const std::string& name, float seconds) {
    return engine::AudioClip::FromSamples(name, 8000,
                                          engine::AudioSamples(static_cast<std::size_t>(seconds * 8000.f)));
}

struct AudioFeatureWorld {
    struct Options {
        int sounds = 3;
        int tracks = 2;
        float trackFadeTime = 1.f;
        float trackTestSeconds = 4.f;  // TrackTest does not loop; LobbyMusic (2 s) does
        engine::AudioOutput output = engine::AudioOutput::None;
    };

    AudioFeatureWorld() : AudioFeatureWorld(Options{}) {}
    explicit AudioFeatureWorld(const Options& o) {
        engine::Scene& scene = world.scene;
        scene.AddSystem<engine::TweenEngine>();
        engine::AudioConfig config;
        config.output = o.output;
        audio = &scene.AddSystem<engine::AudioSystem>(config);
        scene.BeginBuild();
        engine::Object& global = scene.CreateObject("Global");
        data = &global.AddComponent<game::SaveAndLoadDataFeature>();
        feature = &global.AddComponent<game::AudioFeature>();
        feature->settings.trackFadeTime = o.trackFadeTime;
        // The last field turns random pitch on. Shot is listed twice on purpose, with different
        // clip names, so a test can see which entry was picked.
        feature->settings.sounds = {{game::EnumSound::SoundTest, SilentClip("test", 0.5f), false},
                                    {game::EnumSound::Shot, SilentClip("shot", 0.2f), true},
                                    {game::EnumSound::Shot, SilentClip("second shot entry", 0.2f), false}};
        // Here the last field is looping.
        feature->settings.tracks = {{game::EnumTrack::TrackTest, SilentClip("a", o.trackTestSeconds), false},
                                    {game::EnumTrack::LobbyMusic, SilentClip("music", 2.f), true}};
        for (int i = 0; i < o.sounds; ++i)
            feature->soundsAudioSources.push_back(
                &global.AddChild("S" + std::to_string(i)).AddComponent<engine::AudioSource>());
        for (int i = 0; i < o.tracks; ++i)
            feature->tracksAudioSources.push_back(
                &global.AddChild("T" + std::to_string(i)).AddComponent<engine::AudioSource>());
        scene.EndBuild();
    }

    // The index is not checked and must be below the pool size given in Options; the same goes for
    // Track.
    engine::AudioSource& Sound(int i) {
        return *feature->soundsAudioSources[static_cast<std::size_t>(i)].Get();
    }
    engine::AudioSource& Track(int i) {
        return *feature->tracksAudioSources[static_cast<std::size_t>(i)].Get();
    }
    std::string ClipOf(engine::AudioSource& s) { return s.Clip() ? s.Clip()->Name() : "-"; }
    // Per source of the pool: clip name and '+' when playing, e.g. "a+".
    std::vector<std::string> Pool(bool tracks) {
        std::vector<std::string> out;
        const auto& pool = tracks ? feature->tracksAudioSources : feature->soundsAudioSources;
        for (const auto& s : pool) out.push_back(ClipOf(*s.Get()) + (s.Get()->IsPlaying() ? "+" : ""));
        return out;
    }
    void Step(int frames = 1) { world.Step(frames); }
    // Rounds to the nearest frame at 60 fps: 0.52 s is 31.2 frames and becomes 31. Without the
    // added half, a product just under a whole number would lose a frame.
    void StepSeconds(float seconds) { world.Step(static_cast<int>(seconds * 60.f + 0.5f)); }

    // Declared before world, so it exists before the scene is built and is destroyed after it.
    // Messages logged during construction, such as the one about a missing device, are therefore
    // counted as well.
    engine::LogCapture log;
    testing_support::TestWorld world;
    engine::AudioSystem* audio = nullptr;
    game::SaveAndLoadDataFeature* data = nullptr;
    game::AudioFeature* feature = nullptr;
};

}  // namespace audio_test
