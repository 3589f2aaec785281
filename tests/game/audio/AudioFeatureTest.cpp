// The sound player through real engine sources: the pools' first-free rule,
// dropped sounds, pitch, the track cross-fade with its one fade per source,
// the stale fade, volumes and the record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AudioFeatureWorld.h"

namespace audio_test {
namespace {

using game::EnumSound;
using game::EnumTrack;
using Pool = std::vector<std::string>;

// One scenario on a fresh world with three sound sources. The expected pool uses the notation of
// AudioFeatureWorld::Pool: clip name, '+' while playing, "-" for a source without a clip.
struct SoundCase {
    const char* what;
    std::function<void(AudioFeatureWorld&)> act;
    Pool sounds;
    const char* warning;  // nullptr: none
};

TEST(AudioFeature, SoundPoolEdgeCases) {
    const SoundCase cases[] = {
        {"three sources playing: a fourth sound is dropped, nothing is taken over",
         [](AudioFeatureWorld& w) {
             // All four calls fall in one frame, so no source can end between them.
             for (int i = 0; i < 4; ++i) w.feature->PlaySound(EnumSound::SoundTest, 0.f);
         },
         {"test+", "test+", "test+"},
         "No more free audio sources for sounds!"},
        {"once a source ends, the next sound takes it",
         [](AudioFeatureWorld& w) {
             w.feature->PlaySound(EnumSound::Shot, 0.f);  // 0.2 s
             w.feature->PlaySound(EnumSound::SoundTest, 0.f);
             w.feature->PlaySound(EnumSound::SoundTest, 0.f);
             // 15 frames: the 0.2 s shot is over after 12, but the two 0.5 s sounds still play, so
             // only the first source is free for the next call.
             w.StepSeconds(0.25f);
             w.feature->PlaySound(EnumSound::SoundTest, 0.f);
         },
         {"test+", "test+", "test+"},
         nullptr},
        {"a delayed sound keeps its source busy from the call",
         [](AudioFeatureWorld& w) {
             // The source counts as playing during the 2 s wait, which is why the shot has to go
             // to the second one.
             w.feature->PlaySound(EnumSound::SoundTest, 2.f);
             w.feature->PlaySound(EnumSound::Shot, 0.f);
         },
         {"test+", "shot+", "-"},
         nullptr},
        {"a type without settings leaves every source as it was",
         [](AudioFeatureWorld& w) {
             w.feature->PlaySound(EnumSound::SoundTest, 0.f);
             // The fixture has no settings entry for this type, so the call warns and returns
             // without claiming a source.
             w.feature->PlaySound(EnumSound::TargetBreak, 0.f);
         },
         {"test+", "-", "-"},
         "No settings for sound of type TargetBreak"},
        {"two entries of one type: the first wins",
         [](AudioFeatureWorld& w) { w.feature->PlaySound(EnumSound::Shot, 0.f); },
         {"shot+", "-", "-"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioFeatureWorld w;
        c.act(w);
        EXPECT_EQ(w.Pool(false), c.sounds);
        if (c.warning) {
            EXPECT_EQ(w.log.Count(c.warning), 1);
        } else {
            // Only the wording shared by the pool warnings is searched for, so an unrelated
            // message would not fail the case.
            EXPECT_EQ(w.log.Count("audio sources"), 0);
        }
    }
}

TEST(AudioFeature, PitchIsRandomOnlyWhereTheSettingsSaySoAndBackToExactlyOne) {
    // With a single source each sound must reuse the one before it, so a pitch left over from the
    // shot would show up on the next sound.
    AudioFeatureWorld w({.sounds = 1});
    for (int round = 0; round < 20; ++round) {
        w.feature->PlaySound(EnumSound::Shot, 0.f);
        const float pitch = w.Sound(0).Pitch();
        EXPECT_GE(pitch, 0.9f);
        EXPECT_LE(pitch, 1.1f);
        // Long enough for the slowest shot: at pitch 0.9 the 0.2 s clip lasts about 0.22 s. The
        // source must be free before the next call, or that sound would be dropped.
        w.StepSeconds(0.25f);
        w.feature->PlaySound(EnumSound::SoundTest, 0.f);
        EXPECT_EQ(w.Sound(0).Pitch(), 1.f);
        w.StepSeconds(0.55f);
    }
    // The pitch stream is the audio system's: the game's sequence never moves.
    engine::Random fresh(1);
    // Twenty random pitches have been drawn by now. Had any of them come from the scene's
    // generator, its next number would differ from the first one of a fresh generator with the
    // same seed.
    EXPECT_EQ(w.world.scene.GetRandom().Range(0, 1000000), fresh.Range(0, 1000000));
}

// One scenario with its own world options. Checks sit inside run because fades have to be looked
// at part-way as well as at the end.
struct TrackCase {
    const char* what;
    AudioFeatureWorld::Options options;
    // Acts, then checks at the times it chooses.
    std::function<void(AudioFeatureWorld&)> run;
};

TEST(AudioFeature, TrackChangesAndFades) {
    const TrackCase cases[] = {
        {"A on the first source: B starts on the second at the track volume, the first fades out and is "
         "cleared",
         {},
         [](AudioFeatureWorld& w) {
             w.feature->ChangeTrackVolume(80.f);
             w.feature->ChangeTrack(EnumTrack::TrackTest, 0.f);
             w.Step();
             w.feature->ChangeTrack(EnumTrack::LobbyMusic, 0.f);
             EXPECT_EQ(w.Pool(true), (Pool{"a+", "music+"}));
             EXPECT_FLOAT_EQ(w.Track(1).Volume(), 0.8f) << "no fade-in";
             // 30 of the fade's 60 frames: 0.8 * (1 - 0.5) = 0.4.
             w.StepSeconds(0.5f);
             EXPECT_NEAR(w.Track(0).Volume(), 0.4f, 0.02f) << "half-way down, linearly";
             // 31 more frames make 61, one past the end of the fade. Completion clears the clip
             // and puts the volume back, so the next track on this source does not start silent.
             w.StepSeconds(0.52f);
             EXPECT_EQ(w.Pool(true), (Pool{"-", "music+"}));
             EXPECT_FLOAT_EQ(w.Track(0).Volume(), 0.8f) << "restored to the track volume";
         }},
        {"both playing (a third change during the fade): the first is faded again, the second plays on",
         {},
         [](AudioFeatureWorld& w) {
             w.feature->ChangeTrack(EnumTrack::TrackTest, 0.f);
             w.feature->ChangeTrack(EnumTrack::LobbyMusic, 0.f);
             w.StepSeconds(0.5f);
             // Both sources are busy, so the requested track finds no place and is not started.
             // The call still begins a new 1 s fade on the first source, which moves its end from
             // 1.0 s to 1.5 s.
             w.feature->ChangeTrack(EnumTrack::TrackTest, 0.f);
             EXPECT_EQ(w.log.Count("No more free audio sources for tracks!"), 1);
             // Now at 1.1 s, between the end of the replaced fade and that of the new one.
             w.StepSeconds(0.6f);
             EXPECT_EQ(w.Pool(true), (Pool{"a+", "music+"})) << "the replaced fade did not complete";
             EXPECT_GT(w.Track(0).Volume(), 0.f);
             // 30 + 36 + 27 = 93 frames, past the new fade's end at 90. The 4 s clip has not run
             // out by then, so it is the fade that clears the source.
             w.StepSeconds(0.45f);
             EXPECT_EQ(w.Pool(true), (Pool{"-", "music+"})) << "the new fade did";
             EXPECT_FLOAT_EQ(w.Track(1).Volume(), 1.f);
         }},
        {"stale fade: its source's track ended and the source took a new one; the old fade leaves it alone",
         {.trackFadeTime = 3.f, .trackTestSeconds = 1.f},
         [](AudioFeatureWorld& w) {
             w.feature->ChangeTrack(EnumTrack::TrackTest, 0.f);
             w.feature->ChangeTrack(EnumTrack::LobbyMusic, 0.f);  // fades the first over 3 s
             w.StepSeconds(1.05f);                                // A (1 s) ended by itself mid-fade
             // A clip that runs out stays on its source without the '+', whereas a completed fade
             // removes it. The source is therefore free although the 3 s fade on it has not ended.
             EXPECT_EQ(w.Pool(true), (Pool{"a", "music+"}));
             w.feature->ChangeTrack(EnumTrack::LobbyMusic, 0.f);  // fades the second, starts on the first
             EXPECT_EQ(w.Pool(true), (Pool{"music+", "music+"}));
             EXPECT_FLOAT_EQ(w.Track(0).Volume(), 1.f) << "starts at the pool volume, not where A's fade was";
             // 63 + 132 = 195 frames, or 3.25 s: the first fade would have ended at 3 s, while the
             // one on the second source runs from 1.05 s to 4.05 s.
             w.StepSeconds(2.2f);  // past the old fade's end
             EXPECT_EQ(w.Pool(true)[0], "music+") << "the old fade's completion did not stop it";
             EXPECT_FLOAT_EQ(w.Track(0).Volume(), 1.f);
             // Now at 4.25 s, so the second source's fade has completed and cleared it.
             w.StepSeconds(1.f);
             EXPECT_EQ(w.Pool(true), (Pool{"music+", "-"}));
         }},
        {"no settings for the track: warning with its name, the old track still fades",
         {},
         [](AudioFeatureWorld& w) {
             w.feature->ChangeTrack(EnumTrack::TrackTest, 0.f);
             // None has no settings entry in the fixture. The fade of the old track does not
             // depend on finding the new one, so the pool ends up empty.
             w.feature->ChangeTrack(EnumTrack::None, 0.f);
             EXPECT_EQ(w.log.Count("No settings for track of type None"), 1);
             w.StepSeconds(1.05f);
             EXPECT_EQ(w.Pool(true), (Pool{"-", "-"}));
         }},
        {"a non-looping track sets the current track back to None after its length",
         {.trackTestSeconds = 1.f},
         [](AudioFeatureWorld& w) {
             w.feature->ChangeTrack(EnumTrack::TrackTest, 0.f);
             EXPECT_EQ(w.feature->_currentTrack, EnumTrack::TrackTest);
             w.StepSeconds(1.05f);
             EXPECT_EQ(w.feature->_currentTrack, EnumTrack::None);
             // No fade ran here, so the clip is still assigned; a source is free when it is not
             // playing, not when it has no clip.
             EXPECT_EQ(w.Pool(true), (Pool{"a", "-"})) << "free again once it ends";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioFeatureWorld w(c.options);
        c.run(w);
    }
}

// Percentages become source volumes by dividing by 100, so 30 gives 0.3. The record stores the
// percentage as it was given: at 150 it keeps 150 while the source reports 1.
TEST(AudioFeature, VolumesApplyToEverySourceAndTravelInTheRecord) {
    const struct {
        const char* what;
        float tracks, sounds;
        float trackSource, soundSource;
    } cases[] = {
        {"half music", 50.f, 100.f, 0.5f, 1.f},
        {"silent", 0.f, 0.f, 0.f, 0.f},
        {"above 100: kept as given, the source clamps", 150.f, 30.f, 1.f, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioFeatureWorld w;
        w.feature->ChangeTrack(EnumTrack::LobbyMusic, 0.f);
        w.feature->ChangeTrackVolume(c.tracks);
        w.feature->ChangeSoundsVolume(c.sounds);
        // Only the first track source is playing; the idle ones must take the volume too, since a
        // later sound or track may start on them.
        for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(w.Track(i).Volume(), c.trackSource);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(w.Sound(i).Volume(), c.soundSource);
        w.data->TryLoadData();  // a record is only ever written once one was read
        w.data->TrySaveData();
        EXPECT_FLOAT_EQ(w.data->data.trackVolumeInPercent, c.tracks);
        EXPECT_FLOAT_EQ(w.data->data.soundsVolumeInPercent, c.sounds);
    }
}

TEST(AudioFeature, InitTakesTheLoadedRecordElseFullVolume) {
    const struct {
        const char* what;
        bool loaded;
        float trackSource, soundSource;
    } cases[] = {
        {"record loaded", true, 0.3f, 0.7f},
        {"nothing loaded: the authored record is not read", false, 1.f, 1.f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioFeatureWorld w;
        // Differs from every expected value, so the checks pass only if Init really writes the
        // volume.
        w.Track(0).SetVolume(0.25f);  // the sources' own volume until Init
        w.data->data.trackVolumeInPercent = 30.f;
        w.data->data.soundsVolumeInPercent = 70.f;
        // The flag alone decides: the same 30 and 70 percent sit in the record in both cases, and
        // are ignored when it is false.
        w.data->dataLoaded = c.loaded;
        w.feature->Init();
        for (int i = 0; i < 2; ++i) EXPECT_FLOAT_EQ(w.Track(i).Volume(), c.trackSource);
        for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(w.Sound(i).Volume(), c.soundSource);
    }
}

TEST(AudioFeature, NoDeviceBehavesLikeALoopbackDeviceWithOneWarning) {
    // Plays one fixed script on the given output and returns the state after each frame with the
    // number of warnings, so that two outputs can be compared frame by frame.
    auto run = [](engine::AudioOutput output) {
        AudioFeatureWorld w({.output = output});
        std::vector<Pool> states;
        w.feature->ChangeTrack(EnumTrack::TrackTest, 0.f);
        // Five sounds for three sources in one frame: a delayed sound holds its source from the
        // call, so the last two are dropped, with a warning each.
        for (int i = 0; i < 5; ++i) w.feature->PlaySound(EnumSound::SoundTest, 0.1f * i);
        // 90 frames cover the whole 1 s cross-fade, which starts at frame 20 and ends around frame
        // 80.
        for (int frame = 0; frame < 90; ++frame) {
            if (frame == 20) w.feature->ChangeTrack(EnumTrack::LobbyMusic, 0.f);
            w.Step();
            Pool both = w.Pool(false);
            for (const auto& t : w.Pool(true)) both.push_back(t);
            // The volume goes in as text so that the fade's progress is part of the state being
            // compared.
            both.push_back(std::to_string(w.Track(0).Volume()));
            states.push_back(both);
        }
        return std::make_pair(states, w.log.Count("Sound is off") + w.log.Count("audio sources"));
    };
    const auto silent = run(engine::AudioOutput::None);
    const auto loopback = run(engine::AudioOutput::Loopback);
    EXPECT_EQ(silent.first, loopback.first);
    EXPECT_EQ(silent.second, 1 + 2) << "the device warning once, plus the same two pool warnings";
    EXPECT_EQ(loopback.second, 2);
}

}  // namespace
}  // namespace audio_test
