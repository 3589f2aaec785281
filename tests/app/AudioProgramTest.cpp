// Sound through the real program: the debug keys rendered through the
// loopback device into a WAV file, the same states without any device, and
// the volumes set in the lobby kept across launches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

std::string KeysScript(const TempDir& d) {
    return "key s\nkey t\nwait 10\ndump " + d.File("d1.json") + "\nkey t\nwait 10\ndump " +
           d.File("d2.json") + "\nquit\n";
}

testing_support::ProcessResult RunScript(const TempDir& d, const std::string& script,
                                         std::vector<std::string> extra) {
    WriteFile(d.File("s.txt"), script);
    std::vector<std::string> args = {"--headless", "--data-dir", d.Path(), "--script", d.File("s.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args);
}

nlohmann::json AudioOf(const TempDir& d, const std::string& name) {
    auto audio = nlohmann::json::parse(ReadFile(d.File(name)))["audio"];
    audio.erase("output");
    return audio;
}

int WavPeak(const std::string& path) {
    const std::string bytes = ReadFile(path);
    if (bytes.size() <= 44) return 0;
    int peak = 0;
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2) {
        std::int16_t s = 0;
        std::memcpy(&s, bytes.data() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

struct Expected {
    const char* clip;  // nullptr: none
    bool playing;
    float volumeLow, volumeHigh;
};

void ExpectSources(const nlohmann::json& audio, const std::vector<Expected>& tracks, const char* dump) {
    SCOPED_TRACE(dump);
    const auto& sources = audio["sources"];
    ASSERT_EQ(sources.size(), 10u) << "eight sound sources, then two track sources";
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(sources[i]["pool"], "sounds");
        EXPECT_EQ(sources[i]["clip"], i == 0 ? nlohmann::json("test_sound") : nlohmann::json(nullptr)) << i;
        EXPECT_EQ(sources[i]["playing"], i == 0) << i;
        EXPECT_EQ(sources[i]["pitch"], 1.0);
        EXPECT_EQ(sources[i]["volume"], 1.0);
    }
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const auto& s = sources[8 + t];
        EXPECT_EQ(s["pool"], "tracks");
        EXPECT_EQ(s["clip"], tracks[t].clip);
        EXPECT_EQ(s["playing"], tracks[t].playing);
        EXPECT_GE(s["volume"].get<float>(), tracks[t].volumeLow) << "track " << t;
        EXPECT_LE(s["volume"].get<float>(), tracks[t].volumeHigh) << "track " << t;
    }
}

}  // namespace

TEST(AudioProgram, DebugKeysRenderedAndSilentRunsAgree) {
    TempDir loud, silent;
    const auto a = RunScript(loud, KeysScript(loud), {"--audio-out", loud.File("a.wav")});
    ASSERT_EQ(a.exitStatus, 0) << a.err;
    // Not only the rendered peak: the run sounds (the lobby's music, the test sound and track).
    EXPECT_GT(WavPeak(loud.File("a.wav")), 3000);
    EXPECT_EQ(a.err.find("Sound is off"), std::string::npos) << a.err;

    const auto b = RunScript(silent, KeysScript(silent), {"--no-audio"});
    ASSERT_EQ(b.exitStatus, 0) << b.err;
    std::size_t warnings = 0;
    for (std::size_t at = b.err.find("Sound is off"); at != std::string::npos;
         at = b.err.find("Sound is off", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << b.err;

    // S plays SoundTest on the first sound source. The first T fades out the
    // music loop the lobby started (1 s fade) and starts TrackTest on the
    // second track source; the second T, 10 frames on, fades the music again
    // from where it was, finds no free track source (a warning) and leaves
    // TrackTest playing.
    const auto d1 = AudioOf(loud, "d1.json"), d2 = AudioOf(loud, "d2.json");
    ExpectSources(d1, {{"music_loop", true, 0.80f, 0.87f}, {"test_track", true, 1.f, 1.f}}, "d1");
    ExpectSources(d2, {{"music_loop", true, 0.66f, 0.73f}, {"test_track", true, 1.f, 1.f}}, "d2");
    EXPECT_LT(d2["sources"][8]["volume"], d1["sources"][8]["volume"]);
    EXPECT_EQ(d1["trackVolumeInPercent"], 100.0);
    EXPECT_EQ(d1["soundsVolumeInPercent"], 100.0);
    EXPECT_EQ(AudioOf(silent, "d1.json"), d1) << "no device: the same states";
    EXPECT_EQ(AudioOf(silent, "d2.json"), d2);
    EXPECT_NE(b.err.find("No more free audio sources for tracks!"), std::string::npos);
}

TEST(AudioProgram, VolumesSetInTheLobbyAreKeptForTheNextLaunch) {
    TempDir d;
    const auto set =
        RunScript(d,
                  "click SettingsBtn\nwait 2\nclick MusicDown\nclick MusicDown\nclick MusicDown\n"
                  "click MusicDown\nclick MusicDown\nclick SoundDown\nclick SoundDown\n"
                  "click SettingsClose\nwait 2\nquit\n",
                  {"--no-audio"});
    ASSERT_EQ(set.exitStatus, 0) << set.err;
    const auto stored = RunGame({"store", "get", "StoredData", "--data-dir", d.Path()});
    ASSERT_EQ(stored.exitStatus, 0) << stored.err;
    const auto record = nlohmann::json::parse(stored.out);
    EXPECT_EQ(record["trackVolumeInPercent"], 50.0);
    EXPECT_EQ(record["soundsVolumeInPercent"], 80.0);

    const auto next = RunScript(d, "wait 3\ndump " + d.File("next.json") + "\nquit\n", {"--no-audio"});
    ASSERT_EQ(next.exitStatus, 0) << next.err;
    const auto audio = AudioOf(d, "next.json");
    for (const auto& s : audio["sources"])
        EXPECT_FLOAT_EQ(s["volume"].get<float>(), s["pool"] == "tracks" ? 0.5f : 0.8f) << s.dump();
}
