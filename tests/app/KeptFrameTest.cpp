// The kept frame (FrameCanvas) redraws only where the picture changed: every
// frame it shows must be exactly the frame drawn whole. A table of player
// sessions in a real window (Xvfb in CI), each frame read back and compared
// with the same state redrawn from scratch; once with the back buffer kept
// across swaps (Mesa's software rasteriser) and once forced offscreen, as on
// a driver that discards it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Presentation.h"
#include "engine/render/FrameCanvas.h"
#include "engine/render/GlApi.h"
#include "support/GameFixture.h"
#include "support/ProcessGlWindow.h"

namespace {

std::vector<unsigned char> ReadFrame(int w, int h) {
    std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

// "" when equal; else how many pixels differ and where (GL rows).
std::string Difference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int w) {
    int n = 0, x0 = w, y0 = 1 << 30, x1 = -1, y1 = -1, most = 0;
    for (std::size_t i = 0; i < a.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) {
            for (int k = 0; k < 3; ++k) most = std::max(most, std::abs(a[i + k] - b[i + k]));
            const int p = static_cast<int>(i / 4), x = p % w, y = p / w;
            ++n, x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    if (n == 0) return "";
    return std::to_string(n) + " pixels differ in x " + std::to_string(x0) + "-" + std::to_string(x1) +
           ", y " + std::to_string(y0) + "-" + std::to_string(y1) + ", by up to " + std::to_string(most);
}

enum class Driver { KeepsBackBuffer, ForcedOffscreen, DiscardsOnSwap };

struct Session {
    const char* name;
    const char* script;
    int frames;
    Driver driver;
};

const Session kSessions[] = {
    {"the idle lobby with the tutorial's hand", "wait 1\n", 150, Driver::KeepsBackBuffer},
    {"two units merged by a drag", "wait 90\ndrag-cell 1 2\n", 170, Driver::KeepsBackBuffer},
    {"a unit bought", "wait 90\nclick PlusOneButton\n", 150, Driver::KeepsBackBuffer},
    {"play, then the run held", "wait 90\nclick PlayButton\nwait 51\nkey-down up\n", 260,
     Driver::KeepsBackBuffer},
    {"offscreen: two units merged", "wait 90\ndrag-cell 1 2\n", 170, Driver::ForcedOffscreen},
    {"offscreen: a unit bought, then play", "wait 90\nclick PlusOneButton\nwait 40\nclick PlayButton\n", 200,
     Driver::ForcedOffscreen},
    {"a driver that leaves garbage after a swap: found out, then offscreen", "wait 90\ndrag-cell 1 2\n", 130,
     Driver::DiscardsOnSwap},
};

}  // namespace

TEST(KeptFrame, EveryFrameEqualsTheSameFrameDrawnWhole) {
    std::string why;
    engine::Window* window = testing_support::ProcessGlWindow(&why);
    if (!window) GTEST_SKIP() << "no display (CI runs this under Xvfb): " << why;
    const int w = window->DrawableWidth(), h = window->DrawableHeight();
    for (const Session& s : kSessions) {
        SCOPED_TRACE(s.name);
        testing_support::GameFixture g;
        std::string error;
        auto presentation = app::Presentation::Create(g.Scene(), *window, &error);
        ASSERT_TRUE(presentation) << error;
        auto* canvas = g.Scene().GetSystem<engine::FrameCanvas>();
        ASSERT_TRUE(canvas);
        if (s.driver == Driver::ForcedOffscreen) canvas->ForceOffscreen();
        g.session->Start();
        auto script = app::InputScript::Parse(s.script, s.name, &error);
        ASSERT_TRUE(script) << error;
        const app::InputScript::Hooks hooks;
        int failures = 0;
        for (int f = 0; f < s.frames && failures < 3; ++f) {
            presentation->BeforeFrame();
            script->BeforeFrame(*g.session, hooks);
            g.session->Step();
            window->SwapBuffers();
            if (s.driver == Driver::DiscardsOnSwap) {
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glDisable(GL_SCISSOR_TEST);
                glClearColor(1.f, 0.f, 1.f, 1.f);
                glClear(GL_COLOR_BUFFER_BIT);
            }
            // The frame's end (routines, destruction) may change the scene
            // after it was drawn: the kept picture is brought up to date the
            // way the next frame would, then compared with a whole drawing.
            presentation->Redraw(false);
            const auto kept = ReadFrame(w, h);
            presentation->Redraw(true);
            const std::string diff = Difference(kept, ReadFrame(w, h), w);
            if (!diff.empty()) {
                ADD_FAILURE() << "frame " << f << ": " << diff;
                ++failures;
            }
        }
        const auto& stats = canvas->GetStats();
        // Each session has stretches of a still camera: some frames must
        // have been drawn in part, or this compared nothing of interest.
        EXPECT_GT(stats.partial + stats.unchanged, 0);
        EXPECT_EQ(canvas->Kept(), s.driver == Driver::KeepsBackBuffer
                                      ? engine::FrameCanvas::Keeping::BackBuffer
                                      : engine::FrameCanvas::Keeping::Offscreen);
    }
}
