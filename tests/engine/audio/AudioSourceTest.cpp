// Engine sources play on the frame clock: the same states with a loopback
// device as with none, a delayed play busy from the call, a clip over at its
// length at the source's pitch.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "support/ProcessRunner.h"
#include "support/TestWorld.h"

namespace engine_test {
namespace {

using testing_support::TestWorld;

// A clip of `seconds` of a quiet square wave.
engine::AudioClipRef Clip(float seconds, int rate = 44100) {
    engine::AudioSamples samples(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    // The sign flips every 50 samples, which makes 441 cycles a second at the default rate.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 50) % 2 ? 4000 : -4000;
    return engine::AudioClip::FromSamples("clip", rate, std::move(samples));
}

struct AudioWorld {
    explicit AudioWorld(engine::AudioOutput output, std::string wav = {}) {
        engine::AudioConfig config;
        config.output = output;
        config.wavPath = std::move(wav);
        audio = &world.scene.AddSystem<engine::AudioSystem>(config);
        source = &world.scene.CreateObject("Source").AddComponent<engine::AudioSource>();
    }
    // Declared ahead of the world so that it is constructed first and destroyed last; the audio
    // system is created and torn down within its lifetime.
    engine::LogCapture log;
    TestWorld world;
    engine::AudioSystem* audio = nullptr;
    engine::AudioSource* source = nullptr;
};

// Frames are 1/60 s; "playing" is read after each frame.
struct PlayCase {
    const char* what;
    float clipSeconds;
    float delay;
    float pitch;
    bool loop;
    // The counts are totals since the play, not steps between checks, and must ascend because the
    // test only steps forward.
    std::vector<std::pair<int, bool>> playingAfter;  // frames stepped so far -> playing
};

// A play ends after delay plus clip length over pitch, times 60 frames: (1 + 0.5 / 1) * 60 = 90
// for the delayed one, 1 / 2 * 60 = 30 at pitch 2. Checking the frame before as well catches an
// end that comes early. The looping clip is still on after 600 frames, 40 times its length.
const PlayCase kPlayCases[] = {
    {"plays from the call until its length", 0.5f, 0.f, 1.f, false, {{0, true}, {29, true}, {30, false}}},
    {"a delayed play is busy through the delay",
     0.5f,
     1.f,
     1.f,
     false,
     {{0, true}, {59, true}, {89, true}, {90, false}}},
    {"pitch 2 plays the clip in half the time", 1.f, 0.f, 2.f, false, {{29, true}, {30, false}}},
    {"a looping clip never ends", 0.25f, 0.f, 1.f, true, {{15, true}, {600, true}}},
};

// Each test of this suite runs once per output with the same expectations, so a state that
// depended on the device would fail one of the runs.
class SourceStates : public ::testing::TestWithParam<engine::AudioOutput> {};

TEST_P(SourceStates, FollowTheFrameClock) {
    for (const PlayCase& c : kPlayCases) {
        SCOPED_TRACE(c.what);
        AudioWorld w(GetParam());
        w.source->SetClip(Clip(c.clipSeconds));
        w.source->SetPitch(c.pitch);
        w.source->SetLoop(c.loop);
        w.source->Play(c.delay);
        int stepped = 0;
        for (const auto& [frames, playing] : c.playingAfter) {
            // stepped carries over between checks; a count of 0 steps nothing and reads the state
            // right after Play.
            for (; stepped < frames; ++stepped) w.world.Step();
            EXPECT_EQ(w.source->IsPlaying(), playing) << "after " << frames << " frames";
        }
    }
}

TEST_P(SourceStates, StopAndAnotherClipEndThePlay) {
    AudioWorld w(GetParam());
    const auto clip = Clip(1.f);
    w.source->SetClip(clip);
    w.source->Play(0.f);
    w.world.Step(5);
    w.source->SetClip(clip);
    EXPECT_TRUE(w.source->IsPlaying()) << "the same clip again changes nothing";
    // Equal samples in a new clip object: the object decides, not its content.
    w.source->SetClip(Clip(1.f));
    EXPECT_FALSE(w.source->IsPlaying());
    w.source->Play(0.5f);
    w.source->Stop();
    EXPECT_FALSE(w.source->IsPlaying()) << "a stop also cancels a scheduled play";
    // 60 frames is past the half-second delay but short of the 90 at which the play would be over,
    // so a start that survived the stop would show here.
    w.world.Step(60);
    EXPECT_FALSE(w.source->IsPlaying());
}

TEST_P(SourceStates, ClampVolumeAndPitchAndNeverPlayWithoutAClip) {
    AudioWorld w(GetParam());
    const struct { float set, volume; } volumes[] = {{-1.f, 0.f}, {0.25f, 0.25f}, {1.5f, 1.f}};
    for (const auto& v : volumes) {
        w.source->SetVolume(v.set);
        EXPECT_FLOAT_EQ(w.source->Volume(), v.volume) << v.set;
    }
    // A play lasts its clip's length divided by the pitch, so at zero it would have no end.
    w.source->SetPitch(0.f);
    EXPECT_GT(w.source->Pitch(), 0.f);
    w.source->Play(0.f);
    EXPECT_FALSE(w.source->IsPlaying()) << "no clip";
    // Read after the clipless play, so the check below covers only the play that has a clip.
    const auto serial = w.source->PlaySerial();
    w.source->SetClip(Clip(0.2f));
    w.source->Play(0.f);
    EXPECT_EQ(w.source->PlaySerial(), serial + 1) << "every play counts";
}

INSTANTIATE_TEST_SUITE_P(Outputs, SourceStates,
                         ::testing::Values(engine::AudioOutput::None, engine::AudioOutput::Loopback),
                         [](const auto& info) {
                             return info.param == engine::AudioOutput::None ? "NoDevice" : "Loopback";
                         });

TEST(AudioSystem, NoDeviceWarnsOnceAndLoopbackNotAtAll) {
    const struct {
        const char* what;
        engine::AudioOutput output;
        int warnings;
    } cases[] = {
        {"forced off", engine::AudioOutput::None, 1},
        {"loopback", engine::AudioOutput::Loopback, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioWorld w(c.output);
        // With the source AudioWorld makes there are four, so a warning for each would be counted
        // as more than one.
        for (int i = 0; i < 3; ++i) w.world.scene.CreateObject("More").AddComponent<engine::AudioSource>();
        w.source->SetClip(Clip(0.1f));
        w.source->Play(0.f);
        w.world.Step(20);
        EXPECT_EQ(w.log.Count("Sound is off"), c.warnings);
        EXPECT_EQ(w.audio->HasDevice(), c.warnings == 0);
    }
}

// A maker that makes its one clip's samples only when asked, and counts the asking.
struct CountingMaker : engine::AudioClipMaker {
    void Start() override { ++starts; }
    void Want(std::size_t) override {
        ++wants;
        // A promise takes a value only once and a second set_value throws, hence the guard; wants
        // is raised before it, so repeated asks still show.
        if (!made) ready.set_value(engine::AudioSamples(4410, 3000));
        made = true;
    }
    int starts = 0, wants = 0;
    bool made = false;
    std::promise<engine::AudioSamples> ready;
};

TEST(AudioSystem, ReadsAClipsSamplesOnlyToSoundIt) {
    const struct {
        const char* what;
        engine::AudioOutput output;
        bool play;
        int wants;
    } cases[] = {
        {"no device: a playing source asks nothing", engine::AudioOutput::None, true, 0},
        {"loopback: a playing source asks for its clip", engine::AudioOutput::Loopback, true, 1},
        {"loopback: a clip set but never played is never asked for", engine::AudioOutput::Loopback, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioWorld w(c.output);
        auto maker = std::make_shared<CountingMaker>();
        w.source->SetClip(
            engine::AudioClip::Pending("made", 44100, 4410, maker->ready.get_future().share(), maker));
        EXPECT_FLOAT_EQ(w.source->Clip()->Length(), 0.1f) << "the length is known before any sample";
        if (c.play) w.source->Play(0.f);
        // Three frames are 0.05 seconds, half the clip, so a play that was started must still be
        // running.
        w.world.Step(3);
        EXPECT_EQ(w.source->IsPlaying(), c.play) << "the same play state either way";
        EXPECT_EQ(maker->wants, c.wants);
        EXPECT_EQ(maker->starts, 0) << "voicing one clip never starts a whole batch";
        EXPECT_EQ(w.source->Clip()->Ready(), c.wants > 0);
    }
}

TEST(AudioSystem, LoopbackRendersTheFrameClockIntoAWavFile) {
    testing_support::TempDir dir;
    const std::string path = dir.Path() + "/out.wav";
    {
        // The inner scope destroys this world, and the audio system with it, before the file is
        // opened for reading; the size check counts on every frame being written out by then.
        AudioWorld w(engine::AudioOutput::Loopback, path);
        ASSERT_EQ(w.audio->Output(), engine::AudioOutput::Loopback);
        w.world.Step(30);
        EXPECT_LT(w.audio->Peak(), 1e-3f) << "nothing played yet: silence (at most the dither)";
        w.source->SetClip(Clip(0.2f));
        w.source->Play(0.f);
        w.world.Step(30);
        // Each of the 60 steps renders 44100 / 60 = 735 frames, the silent ones included.
        EXPECT_EQ(w.audio->RenderedFrames(), 44100) << "one second of frames, to the sample";
        // The clip fills only the first 12 of the last 30 steps, so Peak has to keep a level from
        // before the latest one.
        EXPECT_GT(w.audio->Peak(), 0.02f) << "the clip is heard";
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Fatal on a mismatch, because the checks below read the first 16 bytes directly.
    ASSERT_EQ(bytes.size(), 44u + 44100u * 4u) << "header and 16-bit stereo frames";
    EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
    // Bytes 4 to 7 hold a size and are skipped; the format tag ends in a space, which makes the 8
    // characters.
    EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
}

}  // namespace
}  // namespace engine_test
