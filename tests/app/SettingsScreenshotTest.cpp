// The lobby's settings button and its panel as a player sees them, from a
// real window (under Xvfb in CI).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/PngImage.h"
#include "support/ProcessRunner.h"

using testing_support::PngImage;
using testing_support::RunGame;
using testing_support::TempDir;

namespace {

// See ScreenshotTest.cpp: the GL driver's exit-time leaks are not ours.
const std::vector<std::pair<std::string, std::string>> kWindowedEnv = {
    {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}};

// Plays a short script in a real window, saves one picture of the lobby and one after the settings
// button was clicked, and probes single pixels in both. Each probe pairs a position with a colour
// test, so the checks accept a range of shades and do not need an exact image. Positions are
// absolute, which ties them to the frame size.
struct Spot {
    const char* what;
    int x, y;  // pixels from the bottom left of the 540 x 960 frame
    bool (*looks)(const PngImage::Rgb&);
};

// For example 60,200,80 passes: 200 is over 150, over 60 + 40 and over 80.
bool Green(const PngImage::Rgb& p) {
    return p.g > 150 && p.g > p.r + 40 && p.g > p.b;
}
// For example 40,120,220 passes: 220 is over 150, over 40 + 60 and over 120 + 30.
bool Blue(const PngImage::Rgb& p) {
    return p.b > 150 && p.b > p.r + 60 && p.b > p.g + 30;
}
// Green has no upper limit, so pure yellow passes as well; low blue is what keeps white and pale
// greys out.
bool Amber(const PngImage::Rgb& p) {
    return p.r > 200 && p.g > 120 && p.b < 110;
}
bool NotAmber(const PngImage::Rgb& p) {
    return !Amber(p);
}

}  // namespace

TEST(SettingsScreenshot, TheButtonInTheLobbyAndThePanelWithBothVolumes) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
    TempDir d;
    testing_support::WriteFile(d.File("s.txt"), "wait 5\nscreenshot " + d.File("lobby.png") +
                                                    "\nclick SettingsBtn\nwait 20\nscreenshot " +
                                                    d.File("panel.png") + "\nquit\n");
    const auto r = RunGame({"--no-audio", "--data-dir", d.Path(), "--script", d.File("s.txt")}, kWindowedEnv);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // Positions 110,640 and 60,490 are probed in both pictures with opposite answers. That shows
    // the card and the button appeared because of the click and were not part of the lobby.
    const struct {
        const char* file;
        Spot spots[4];
    } shots[] = {
        {"lobby.png",
         {{"the settings button under the haptics switch", 40, 780, Green},
          {"its right edge", 115, 770, Green},
          {"no panel: no volume buttons", 110, 640, NotAmber},
          {"no panel: no card", 60, 490, [](const PngImage::Rgb& p) { return !Blue(p); }}}},
        {"panel.png",
         {{"the card", 60, 490, Blue},
          {"the music down button", 110, 640, Amber},
          {"the music up button", 430, 640, Amber},
          {"the sound down button", 110, 470, Amber}}},
    };
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.file);
        const PngImage img = PngImage::Load(d.File(shot.file));
        // The size is settled before the probes, because in a picture of another size the same
        // coordinates would hit other things.
        ASSERT_EQ(img.width, 540);
        ASSERT_EQ(img.height, 960);
        for (const Spot& s : shot.spots) {
            const auto p = img.AtBottomLeft(s.x, s.y);
            EXPECT_TRUE(s.looks(p)) << s.what << ": " << p.r << "," << p.g << "," << p.b;
        }
    }
}
