// The lobby as a player first sees it, captured from a real window (under
// Xvfb in CI): not blank, and the board's cells in their own colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "support/PngImage.h"
#include "support/ProcessRunner.h"

using testing_support::PngImage;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;

namespace {
bool HaveDisplay() {
    return std::getenv("DISPLAY") != nullptr;
}

// A windowed game loads the GL driver, which keeps allocations to the end and
// is unloaded when the window closes; in the sanitizer build its leak report
// (frames in a module already gone, so no suppression can name it) would
// fail the run. The game's own memory is checked by the headless runs.
const std::vector<std::pair<std::string, std::string>> kWindowedEnv = {
    {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}};
}  // namespace

TEST(Screenshot, LobbyShowsTheBoardInItsCellColour) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
    TempDir d;
    const auto r = RunGame({"--frames", "60", "--data-dir", d.Path(), "--screenshot", d.File("lobby.png"),
                            "--dump-state", d.File("state.json")},
                           kWindowedEnv);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const PngImage img = PngImage::Load(d.File("lobby.png"));
    ASSERT_FALSE(img.Empty()) << r.err;
    EXPECT_EQ(img.width, 540);
    EXPECT_EQ(img.height, 960);

    // Not blank: the frame holds many different colours.
    int lo = 255, hi = 0;
    for (int y = 0; y < img.height; y += 16)
        for (int x = 0; x < img.width; x += 16) {
            const auto p = img.AtBottomLeft(x, y);
            lo = std::min(lo, p.r + p.g + p.b);
            hi = std::max(hi, p.r + p.g + p.b);
        }
    EXPECT_GT(hi - lo, 150) << "the frame is nearly one colour";

    // A free cell's centre shows the cell colour #C9D3E0 (light, cool grey),
    // lit by the sun or in shade. A cell of the front row: in a fresh lobby
    // the tutorial finger strokes over the back row and the middle.
    const auto dump = nlohmann::json::parse(ReadFile(d.File("state.json")));
    const auto& cell = dump.at("cellScreen")[7];
    ASSERT_TRUE(dump.at("board")[7].is_null()) << "cell 7 is free in a fresh squad";
    const auto p =
        img.AtBottomLeft(static_cast<int>(cell[0].get<float>()), static_cast<int>(cell[1].get<float>()));
    EXPECT_GE(p.b, p.r) << p.r << "," << p.g << "," << p.b;
    EXPECT_GT(p.r + p.g + p.b, 3 * 120) << p.r << "," << p.g << "," << p.b;
    EXPECT_LT(std::abs(p.r - 0xC9) + std::abs(p.g - 0xD3) + std::abs(p.b - 0xE0), 150)
        << p.r << "," << p.g << "," << p.b;
}

TEST(Screenshot, PlayTurnsTheLightAndFliesToTheRunCamera) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
    TempDir d;
    testing_support::WriteFile(
        d.File("play.txt"), "wait 5\nscreenshot " + d.File("lobby.png") + "\ndump " + d.File("lobby.json") +
                                "\nclick PlayButton\nwait 60\nscreenshot " + d.File("run.png") + "\ndump " +
                                d.File("run.json") + "\nquit\n");
    const auto r = RunGame({"--data-dir", d.Path(), "--script", d.File("play.txt")}, kWindowedEnv);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto lobby = nlohmann::json::parse(ReadFile(d.File("lobby.json")));
    const auto run = nlohmann::json::parse(ReadFile(d.File("run.json")));
    EXPECT_EQ(run.at("levelState"), "Running");
    EXPECT_NE(run.at("sunEuler"), lobby.at("sunEuler")) << "the sun turned to its run pose";
    const PngImage a = PngImage::Load(d.File("lobby.png")), b = PngImage::Load(d.File("run.png"));
    ASSERT_FALSE(a.Empty());
    ASSERT_FALSE(b.Empty());
    // The shot changed: most sampled pixels differ.
    int differ = 0, total = 0;
    for (int y = 0; y < a.height; y += 24)
        for (int x = 0; x < a.width; x += 24, ++total) {
            const auto p = a.AtBottomLeft(x, y), q = b.AtBottomLeft(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30) ++differ;
        }
    EXPECT_GT(differ, total / 4);
}
