// The window comes back as the player left it: a windowed run opens at the
// kept size and writes its place at quit; a damaged file is ignored with a
// warning and replaced by a good one; a place on no connected screen is
// given up for the centre.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/PngImage.h"
#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

// Runs the game as a separate process on a prepared data folder and judges it by what it leaves
// behind: exit status, error output, a screenshot and the window.json written at quit. The first
// test starts from a good, a damaged and an off-screen file; the second switches to fullscreen
// through a click script. Both need a display to open a window on, so they skip when DISPLAY is
// not set.
TEST(WindowRestore, AWindowedRunOpensAtTheKeptSizeAndKeepsItsPlace) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
    struct Case {
        const char* name;
        const char* file;
        int width, height;
        const char* warning;  // null: none
    };
    // The size is expected twice, in the screenshot and in the rewritten file. The damaged text
    // breaks off after "height":, so its 600 is not used either and the window opens at 540 by
    // 960. The far-off place loses only its x and y: 600 by 900 still holds.
    const Case cases[] = {
        {"a kept size", R"({"x":20,"y":10,"width":600,"height":900,"fullscreen":false})", 600, 900, nullptr},
        {"a damaged file", R"({"width":600,"height":)", 540, 960, "is ignored: it is not a JSON object"},
        {"a place on a screen that is gone", R"({"x":60000,"y":40,"width":600,"height":900})", 600, 900,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        std::filesystem::create_directories(d.File("data"));
        const std::string state = d.File("data/window.json");
        WriteFile(state, c.file);
        auto r = RunGame({"--frames", "3", "--data-dir", d.File("data"), "--screenshot", d.File("shot.png")},
                         std::vector<std::pair<std::string, std::string>>{
                             {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
        // A failed run may leave no screenshot or state to read, so this ends the whole test,
        // later cases included.
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        if (c.warning) EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
        const auto shot = testing_support::PngImage::Load(d.File("shot.png"));
        EXPECT_EQ(shot.width, c.width);
        EXPECT_EQ(shot.height, c.height);
        const auto kept = nlohmann::json::parse(ReadFile(state));
        EXPECT_EQ(kept["width"], c.width) << kept.dump();
        EXPECT_EQ(kept["height"], c.height) << kept.dump();
        EXPECT_EQ(kept["fullscreen"], false);
        // For the third case this proves that 60000 was replaced and not written back.
        EXPECT_LT(kept["x"].get<int>(), 16384) << "back on a screen the player can reach";
    }
}

TEST(WindowRestore, TheFullscreenRowSwitchesTheWindowAndIsKeptWithTheWindowedSize) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
    TempDir d;
    std::filesystem::create_directories(d.File("data"));
    WriteFile(d.File("data/window.json"), R"({"x":20,"y":10,"width":600,"height":900,"fullscreen":false})");
    // The order matters: the row is clicked after the two buttons that lead to it, and the dump
    // comes last so that it records the state after the switch.
    WriteFile(d.File("script.txt"),
              "wait 10\nclick SettingsBtn\nwait 2\nclick OptionsBtn\nclick FullscreenRow\nwait 5\ndump " +
                  d.File("dump.json") + "\n");
    auto r = RunGame({"--frames", "20", "--data-dir", d.File("data"), "--script", d.File("script.txt"),
                      "--screenshot", d.File("shot.png")},
                     std::vector<std::pair<std::string, std::string>>{
                         {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_TRUE(nlohmann::json::parse(ReadFile(d.File("dump.json")))["comfort"]["fullscreen"].get<bool>());
    const auto shot = testing_support::PngImage::Load(d.File("shot.png"));
    // The run starts from a width of 600, so only a wider picture shows that the switch happened;
    // the test screen must therefore be wider than 600.
    EXPECT_GT(shot.width, 600) << "the frame fills the screen";
    const auto kept = nlohmann::json::parse(ReadFile(d.File("data/window.json")));
    EXPECT_EQ(kept["fullscreen"], true);
    // The fullscreen picture is wider than this, so the kept size must not be taken from the frame
    // on screen.
    EXPECT_EQ(kept["width"], 600) << "the window it goes back to";
    EXPECT_EQ(kept["height"], 900);
}
