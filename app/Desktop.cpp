/*
 * Handles what a desktop run keeps beside the progress and what it does after each frame. At start
 * the log is opened and the comfort and window settings are loaded, with command line values laid
 * over the stored ones. During the run DesktopSync carries fullscreen changes between the window
 * and the settings, and paces frames to the cap.
 */
#include "app/Desktop.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

#include "app/Version.h"
#include "app/WindowState.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/comfort/ComfortFeature.h"

namespace app {

namespace fs = std::filesystem;

std::string LogFilePath(const std::string& dataDir) {
    return (fs::path(dataDir) / "merge-patrol.log").string();
}

std::string ComfortFilePath(const std::string& dataDir) {
    return (fs::path(dataDir) / "settings.json").string();
}

std::string LoggedOptions(int argc, const char* const* argv) {
    // Options whose value is a path or an address: not for a bug report.
    const std::set<std::string> hidden = {"--data-dir",   "--assets", "--dump-state",
                                          "--screenshot", "--script", "--settings-url"};
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        out += (out.empty() ? "" : " ") + a;
        // The option's name stays in the line and its value is stepped over. An option at the very
        // end has no value to hide.
        if (hidden.count(a) && i + 1 < argc) {
            out += " (given)";
            ++i;
        }
    }
    return out.empty() ? "(none)" : out;
}

void StartLogFile(const std::string& dataDir, int argc, const char* const* argv) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    // Set up before the file is opened, so the rule is in place for the first lines. A home of "/"
    // is left out, since that single character occurs throughout any path.
    if (const char* home = std::getenv("HOME"); home && std::string(home).size() > 1)
        engine::log::HideInFile(fs::path(home).lexically_normal().string(), "~");
    std::string error;
    // A log that cannot be opened does not stop the game.
    if (!engine::log::OpenFile(LogFilePath(dataDir), kLogFileBytes, kLogFilesKept, &error))
        engine::log::Info("No log file (" + error + "): logging to the console only");
    engine::log::Info(std::string("merge-patrol ") + kVersion);
    engine::log::Info("Options: " + LoggedOptions(argc, argv));
}

game::ComfortSettings LoadComfort(const std::string& dataDir, const Options& o) {
    game::ComfortSettings s;
    const std::string path = ComfortFilePath(dataDir);
    game::LoadComfortSettings(path, &s);
    // The file is written only when the option changes the stored cap, so a run without
    // --frame-cap leaves it alone.
    if (o.frameCap && *o.frameCap != s.frameCap) {
        s.frameCap = *o.frameCap;
        game::SaveComfortSettings(path, s);
    }
    engine::log::Info("Comfort: tap to run " + std::string(s.tapToRun ? "on" : "off") + ", larger text " +
                      (s.largerText ? "on" : "off") + ", reduced motion " + (s.reducedMotion ? "on" : "off") +
                      ", high contrast " + (s.highContrast ? "on" : "off") + ", frame cap " +
                      (s.frameCap > 0 ? std::to_string(s.frameCap) : std::string("none")));
    return s;
}

engine::WindowSettings LoadWindow(const std::string& dataDir, const Options& o) {
    engine::WindowSettings w = LoadWindowState(WindowStatePath(dataDir));
    // Changes only the returned value; the state file is not written here.
    if (o.fullscreen) w.fullscreen = *o.fullscreen;
    return w;
}

// Copies the window's state into the settings slot at once, so the first AfterFrame finds the two
// equal and changes nothing.
DesktopSync::DesktopSync(engine::Scene& scene, engine::Window& window, bool capFrames)
    : scene_(scene),
      window_(window),
      capFrames_(capFrames),
      lastFullscreen_(window.IsFullscreen()),
      next_(std::chrono::steady_clock::now()) {
    game::ComfortFeature::Slot(scene_).fullscreen = window.IsFullscreen();
}

// To be called once per frame. A window that changed since the last call wins over the settings;
// only when it did not change is a differing setting applied to it.
void DesktopSync::AfterFrame() {
    game::ComfortFeature::World& w = game::ComfortFeature::Slot(scene_);
    if (window_.IsFullscreen() != lastFullscreen_)
        w.fullscreen = window_.IsFullscreen();  // F11
    else if (w.fullscreen != window_.IsFullscreen())
        window_.SetFullscreen(w.fullscreen);  // the settings row
    // Read again after SetFullscreen, so a switch made here is not taken for the player's own in
    // the next frame.
    lastFullscreen_ = window_.IsFullscreen();

    const int cap = w.settings.frameCap;
    if (!capFrames_ || cap <= 0) return;
    const auto now = std::chrono::steady_clock::now();
    // A cap of 60 gives about 16.67 ms, cut to whole clock ticks.
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / cap));
    // After a stall the pace starts again from now rather than catching up.
    next_ = std::max(next_ + frame, now);
    // The deadline advances from the previous deadline and not from the wake-up time, so small
    // oversleeps do not add up. One that has already passed returns without waiting.
    std::this_thread::sleep_until(next_);
}

}  // namespace app
