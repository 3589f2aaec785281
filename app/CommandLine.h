#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;
    std::optional<long long> frames;  // stop after this many frames
    std::string dataDir;              // empty: the player's data folder
    std::string assetsDir;            // empty: the installed assets
    std::uint32_t seed = 1;
    std::string dumpStatePath;
    std::string screenshotPath;  // PNG of the last rendered frame, at exit
    std::string scriptPath;      // scripted input
    bool debugTools = false;
    bool validateAssets = false;
    // Developer switches: end the level as won / lost once, after this many
    // seconds of game time, as the panels' controls would.
    std::optional<float> winAfter;
    std::optional<float> loseAfter;
    // Sound: render the mix to this WAV file through the loopback device, or
    // play nothing at all.
    std::string audioOutPath;
    bool noAudio = false;
    // `merge-patrol store ...`: the words after "store".
    bool storeCommand = false;
    std::vector<std::string> storeArgs;

    // Developer switches for the remote settings: the address (over the
    // assets' one), test mode, and the local clock's seconds pinned.
    std::optional<std::string> settingsUrl;
    bool settingsTestMode = false;
    std::optional<int> clockSeconds;
    // Developer switch: after this many seconds of game time, once, the
    // level ends as the battle would end it (endWin: the enemies are
    // defeated; otherwise the squad is wiped out); the panel's control then
    // ends the level.
    std::optional<float> endAfter;
    bool endWin = true;

    // Developer switch: ads on with the simulated network's answer ("fill",
    // "nofill", "error", "showfail"), or "off".
    std::optional<std::string> adsMode;
    // Desktop conventions: the version, where progress and logs live, and
    // the display over the kept window state and settings.
    bool version = false;
    bool printDataDir = false;
    std::optional<bool> fullscreen;  // --fullscreen / --windowed
    std::optional<int> frameCap;     // frames a second, 0 for none
    // --max-fps N: the windowed run's frame cap (0: uncapped). Not given, a
    // player's run is held to the display's refresh rate.
    std::optional<int> maxFps;
};

struct ParseResult {
    Options options;
    std::string error;  // non-empty: bad command line (exit status 2)
};

ParseResult ParseCommandLine(int argc, const char* const* argv);
std::string HelpText();

}  // namespace app
