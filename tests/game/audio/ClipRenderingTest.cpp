// The game's clips through a session: a run with no sound device never
// renders a sample, yet every clip has its length from the recipe and the
// sound states are those of a run with sound; a run that renders its sound
// has the lobby's music ready after the first frame.
#include <gtest/gtest.h>

#include <cmath>

#include "content/AssetLoader.h"
#include "game/audio/AudioFeature.h"
#include "support/GameFixture.h"

namespace audio_test {
namespace {

TEST(ClipRendering, OnlyARunThatSoundsRendersItsClips) {
    const struct {
        const char* what;
        engine::AudioOutput output;
        bool musicReady;
    } cases[] = {
        {"no device", engine::AudioOutput::None, false},
        {"loopback", engine::AudioOutput::Loopback, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Assets of its own: no other test has asked for their samples.
        const auto assets = content::LoadGameAssets(MP_TEST_ASSETS_DIR);
        app::SessionConfig config;
        config.audio.output = c.output;
        testing_support::GameFixture f(assets, config);
        f.session->Start();
        for (int i = 0; i < 30; ++i) f.session->Step();
        const struct {
            const char* clip;
            double seconds;
        } lengths[] = {{"music_loop", 16.0}, {"test_track", 6.0}, {"ui_tap", 0.15}, {"coin", 0.55}};
        for (const auto& l : lengths) {
            const auto& clip = assets->audio.clips.at(l.clip);
            EXPECT_EQ(clip->Frames(), static_cast<std::size_t>(std::lround(l.seconds * 44100))) << l.clip;
        }
        auto* audio = f.Find<game::AudioFeature>();
        ASSERT_NE(audio, nullptr);
        const auto& music = audio->tracksAudioSources.front()->Clip();
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->Name(), "music_loop");
        EXPECT_TRUE(audio->tracksAudioSources.front()->IsPlaying());
        EXPECT_EQ(music->Ready(), c.musicReady);
        if (c.output == engine::AudioOutput::None)
            for (const auto& [name, clip] : assets->audio.clips) EXPECT_FALSE(clip->Ready()) << name;
    }
}

}  // namespace
}  // namespace audio_test
