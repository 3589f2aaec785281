// The start-up's audio step through the shipped scene: after the record is
// loaded, in the same first frame, the sound takes its volumes from it.
#include <gtest/gtest.h>

#include <optional>

#include "game/audio/AudioFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/StoredData.h"
#include "support/GameFixture.h"

namespace audio_test {
namespace {

TEST(AudioStartUp, VolumesComeFromTheStoredRecordInTheFirstFrame) {
    const struct {
        const char* what;
        std::optional<game::StoredData> stored;
        float trackSource, soundSource;
    } cases[] = {
        {"a stored record", game::StoredData{1.f, 30.f, 70.f, 0}, 0.3f, 0.7f},
        {"none: full volume", std::nullopt, 1.f, 1.f},
        {"one too old to load: full volume", game::StoredData{0.f, 30.f, 70.f, 0}, 1.f, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::GameFixture f;
        if (c.stored) game::keys::StoredData.Write(f.store, c.stored->ToJson());
        f.session->Start();
        f.session->Step(1);
        auto* audio = f.Find<game::AudioFeature>();
        for (const auto& s : audio->tracksAudioSources) EXPECT_FLOAT_EQ(s->Volume(), c.trackSource);
        for (const auto& s : audio->soundsAudioSources) EXPECT_FLOAT_EQ(s->Volume(), c.soundSource);
    }
}

}  // namespace
}  // namespace audio_test
