#pragma once
// The frame loop of one run, headless or in a window: window events, the
// input script, the frame, captures, and the stop conditions (--frames, the
// script's quit, closing the window, SIGINT/SIGTERM).
#include <csignal>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Window;
}

namespace app {

class GameSession;
class InputScript;
class Presentation;

struct RunSettings {
    std::optional<long long> frames;
    std::string screenshotPath;  // captured at exit, windowed runs only
    InputScript* script = nullptr;
    engine::Window* window = nullptr;  // null: headless
    Presentation* presentation = nullptr;
    const volatile std::sig_atomic_t* stopRequested = nullptr;  // set by a signal handler

    // After each windowed frame (the window following the settings, the
    // frame cap).
    std::function<void()> afterFrame;
    // Frame cap of a windowed run (0: uncapped). A player's run (clock
    // driven) also draws nothing while the window is minimised or hidden.
    double maxFps = 0.0;
};

// Returns the program's exit status (0, or 2 when a capture or dump failed).
int RunFrames(GameSession& session, const RunSettings& run);

}  // namespace app
