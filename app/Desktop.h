#pragma once
// What a desktop run keeps beside the progress, in the data folder:
//   - settings.json: the comfort and display settings (game/comfort);
//     --frame-cap changes and keeps the cap;
//   - window.json: the window's size, position and fullscreen state
//     (WindowState.h); --fullscreen / --windowed override it and are kept;
//   - merge-patrol.log (and merge-patrol.1.log to .3.log, the three runs
//     before): the log, each
//     run's file at most 1 MiB, starting with the version, the options and
//     the renderer. No paths, addresses or other values the player typed
//     are written there: options that take them show "(given)".
// And, during the run, the window's fullscreen state and the frame cap
// follow the settings rows (F11 is mirrored back into them).
#include <chrono>
#include <string>

#include "app/CommandLine.h"
#include "engine/platform/Window.h"
#include "game/comfort/ComfortSettings.h"

namespace engine {
class Scene;
}

namespace app {

inline constexpr std::size_t kLogFileBytes = 1024 * 1024;
inline constexpr std::size_t kLogFilesKept = 3;

std::string LogFilePath(const std::string& dataDir);
std::string ComfortFilePath(const std::string& dataDir);

// What Play starts the session and the window with.
struct DesktopStart {
    game::ComfortSettings comfort;
    std::string comfortFile;
    engine::WindowSettings window;
    std::string windowFile;
};

// Opens the log file and writes its first lines (version, options).
void StartLogFile(const std::string& dataDir, int argc, const char* const* argv);
// The command line as the log shows it: values of path and address options
// replaced by "(given)".
std::string LoggedOptions(int argc, const char* const* argv);

// The settings read at start, with the command line's overrides applied
// (and kept).
game::ComfortSettings LoadComfort(const std::string& dataDir, const Options& o);
engine::WindowSettings LoadWindow(const std::string& dataDir, const Options& o);

// Keeps a windowed run's window in step with the settings: fullscreen both
// ways, and the frame cap (a player's run only: counted and scripted runs
// step at the fixed rate and never wait).
class DesktopSync {
public:
    DesktopSync(engine::Scene& scene, engine::Window& window, bool capFrames);
    void AfterFrame();

private:
    engine::Scene& scene_;
    engine::Window& window_;
    bool capFrames_;
    bool lastFullscreen_;
    std::chrono::steady_clock::time_point next_;
};

}  // namespace app
