// The same input, in a window and headless, ends in the same game state: the
// window adds drawing and pacing, never a difference in the simulation
// (cached world poses, sleeping bodies and the skipped sky included).
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Plays each input script twice through the game, once in a window and once headless, and compares
// the two state dumps as whole JSON documents. A case is a test name, a script and the number of
// frames to run; the lambda in the test turns it into one run and hands back the parsed dump. Both
// runs must get the same script and frame count, or the comparison means nothing.
struct InputCase {
    const char* name;
    const char* script;
    int frames;
};

class WindowedAndHeadless : public testing::TestWithParam<InputCase> {};

TEST_P(WindowedAndHeadless, EndInTheSameState) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
    const InputCase& c = GetParam();
    // Each call has its own data folder, so nothing the windowed run saves can reach the headless
    // one. The folder lives only as long as the call, so the dump is parsed before returning.
    auto run = [&](bool headless) {
        TempDir d;
        WriteFile(d.File("input.txt"), c.script);
        std::vector<std::string> args{
            "--frames",          std::to_string(c.frames), "--data-dir",       d.Path(),    "--script",
            d.File("input.txt"), "--dump-state",           d.File("end.json"), "--max-fps", "0"};
        // This flag is the only argument that differs in kind between the runs; just the temporary
        // paths vary besides.
        if (headless) args.insert(args.begin(), "--headless");
        const std::vector<std::pair<std::string, std::string>> env = {
            {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}};
        const auto r = RunGame(args, env);
        // ASSERT_EQ cannot stand here: it returns without a value, and this lambda returns JSON.
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        return nlohmann::json::parse(ReadFile(d.File("end.json")));
    };
    const nlohmann::json windowed = run(false);
    const nlohmann::json headless = run(true);
    // On failure the diff lists only the paths that differ, not both full dumps.
    EXPECT_EQ(windowed, headless) << nlohmann::json::diff(windowed, headless).dump(1);
}

// The names become part of the test names, so they must be unique and free of spaces. The held run
// never releases its key, so it stays down to the end of the 900 frames.
INSTANTIATE_TEST_SUITE_P(
    Inputs, WindowedAndHeadless,
    testing::Values(InputCase{"Lobby", "wait 10\n", 60},
                    InputCase{"RunHeldThroughTheFight", "wait 5\nclick PlayButton\nwait 51\nkey-down up\n",
                              900},
                    InputCase{"RunSteered",
                              "wait 5\nclick PlayButton\nwait 51\npress 270 480\nwait 5\nmove 400 480\n"
                              "wait 40\nmove 150 480\nwait 40\nrelease\n",
                              300}),
    [](const testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

}  // namespace
