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

namespace {
using Rgb = PngImage::Rgb;
// Pixel in reference-layout coordinates (the window is 540 x 960, the
// reference size, so they are screen pixels, origin bottom left).
Rgb At(const PngImage& img, int x, int y) {
    return img.AtBottomLeft(x, y);
}
bool Near(Rgb p, int r, int g, int b, int tolerance = 60) {
    return std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b) < tolerance;
}
std::string Show(Rgb p) {
    return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}
}  // namespace

TEST(Screenshot, TheLobbyShowsTheMoneyAndTheThreeShopButtons) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
    TempDir d;
    const auto r =
        RunGame({"--frames", "30", "--data-dir", d.Path(), "--screenshot", d.File("shop.png")}, kWindowedEnv);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const PngImage img = PngImage::Load(d.File("shop.png"));
    ASSERT_FALSE(img.Empty()) << r.err;
    // The coin of the money counter, top right.
    const Rgb coin = At(img, 540 - 28 - 75 - 46 + 6, 960 - 150 - 33 - 6);
    EXPECT_TRUE(Near(coin, 0xFF, 0xC8, 0x3D, 90)) << Show(coin);
    // Each shop button's face, left of its texts, in its own colour.
    const struct {
        int x;
        int r, g, b;
    } faces[] = {
        {270 - 166 - 62, 0xFF, 0x6B, 0x4A}, {270 - 62, 0x3D, 0x8C, 0xFF}, {270 + 166 - 62, 0x2E, 0xC4, 0xB5}};
    for (const auto& f : faces) {
        const Rgb p = At(img, f.x, 52 + 70 + 22);
        EXPECT_TRUE(Near(p, f.r, f.g, f.b, 120)) << f.x << ": " << Show(p);
    }
}

TEST(Screenshot, TheWinPanelShowsItsCardRewardAndControl) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
    TempDir d;
    const auto r = RunGame({"--frames", "90", "--end-after", "1", "win", "--data-dir", d.Path(),
                            "--screenshot", d.File("win.png")},
                           kWindowedEnv);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const PngImage img = PngImage::Load(d.File("win.png"));
    ASSERT_FALSE(img.Empty()) << r.err;
    const Rgb card = At(img, 90, 480 + 60);
    EXPECT_TRUE(Near(card, 0x29, 0x38, 0x5C)) << "the card: " << Show(card);
    const Rgb coin = At(img, 270 - 84 + 8, 480 + 30 - 8);
    EXPECT_TRUE(Near(coin, 0xFF, 0xC8, 0x3D, 90)) << "the reward's coin: " << Show(coin);
    const Rgb control = At(img, 270 - 130, 480 - 180 - 20);
    EXPECT_GT(control.g, control.r + 60) << "the green control: " << Show(control);
    EXPECT_GT(control.g, control.b + 60) << "the green control: " << Show(control);
    // The dimmed backdrop darkens the lobby around the card.
    const Rgb outside = At(img, 10, 900);
    EXPECT_LT(outside.r + outside.g + outside.b, 3 * 110) << Show(outside);
}

TEST(Screenshot, TheBoardStaysInViewThroughThePlayTransition) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
    TempDir d;
    // Frames after the click: the fly-over's start, middle and end, the blend
    // to the run shot and the run shot itself.
    const int frames[] = {1, 15, 30, 45, 90};
    std::string script = "wait 5\nclick PlayButton\n";
    int at = 0;
    for (const int f : frames) {
        script += "wait " + std::to_string(f - at) + "\nscreenshot " + d.File(std::to_string(f) + ".png") +
                  "\ndump " + d.File(std::to_string(f) + ".json") + "\n";
        at = f;
    }
    testing_support::WriteFile(d.File("play.txt"), script + "quit\n");
    const auto r = RunGame({"--data-dir", d.Path(), "--script", d.File("play.txt")}, kWindowedEnv);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    for (const int f : frames) {
        SCOPED_TRACE("frame " + std::to_string(f) + " after the click");
        const auto dump = nlohmann::json::parse(ReadFile(d.File(std::to_string(f) + ".json")));
        EXPECT_EQ(dump.at("levelState"), "Running");
        const PngImage img = PngImage::Load(d.File(std::to_string(f) + ".png"));
        ASSERT_FALSE(img.Empty());
        // The free cell 4 still shows its light cell colour, not the road, at
        // its centre or a little around it (the steering hint's text may
        // cross the centre once the run has begun).
        const auto& cell = dump.at("cellScreen")[4];
        const int cx = static_cast<int>(cell[0].get<float>()), cy = static_cast<int>(cell[1].get<float>());
        bool cellColour = false;
        std::string seen;
        for (const auto& [dx, dy] : {std::pair{0, 0}, {0, -16}, {0, 16}, {-24, -16}, {24, -16}}) {
            const auto p = img.AtBottomLeft(cx + dx, cy + dy);
            cellColour =
                cellColour || (p.r + p.g + p.b > 3 * 120 &&
                               std::abs(p.r - 0xC9) + std::abs(p.g - 0xD3) + std::abs(p.b - 0xE0) < 150);
            seen += std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + " ";
        }
        EXPECT_TRUE(cellColour) << seen;
    }
}
