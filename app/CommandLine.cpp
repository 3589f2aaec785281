#include "app/CommandLine.h"

#include <charconv>

namespace app {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::string HelpText() {
    return R"(Usage:
  merge-patrol [options]            play the game
  merge-patrol store list|get KEY|set KEY VALUE|reset [--data-dir DIR]
                                    read or edit the stored progress

Options:
  --headless            run without a window, at a fixed step of 1/60 s
  --frames N            stop after N frames (the record is written as at quit)
  --data-dir DIR        keep progress in DIR instead of the player's data folder
  --assets DIR          read game data from DIR instead of the installed assets
  --seed N              seed of the game's random numbers (default 1)
  --dump-state FILE     write a JSON snapshot of the game state at exit
  --validate-assets     check every asset and exit (0: fine, 2: a problem)
  --screenshot FILE     write the last rendered frame as PNG at exit (with a window)
  --script FILE         feed scripted input, one command a line (see README)
  --audio-out FILE.wav  render the sound to FILE.wav (frame-exact) instead of playing it
  --no-audio            run silent, without opening a sound device

Developer switches (testing the level loop before the panels exist):
  --win-after SECONDS   win the level once, SECONDS of game time after start
  --lose-after SECONDS  lose the level once, SECONDS of game time after start
  --debug-tools         add the board's debug drag tools to the scene
  --help                show this text

Exit status: 0 on success, 2 on a bad command line, bad assets or a refused
store edit.
)";
}

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    auto need = [&](int& i, const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            r.error = flag + " needs a value";
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    for (int i = 1; i < argc && r.error.empty(); ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--validate-assets") {
            o.validateAssets = true;
        } else if (a == "--frames") {
            if (auto v = need(i, a)) {
                long long n = 0;
                if (!ParseNumber(*v, n) || n < 0)
                    r.error = "--frames: '" + *v + "' is not a frame count (a whole number of 0 or more)";
                else
                    o.frames = n;
            }
        } else if (a == "--seed") {
            if (auto v = need(i, a)) {
                std::uint32_t n = 0;
                if (!ParseNumber(*v, n))
                    r.error = "--seed: '" + *v + "' is not a seed (a whole number from 0 to 4294967295)";
                else
                    o.seed = n;
            }
        } else if (a == "--win-after" || a == "--lose-after") {
            if (auto v = need(i, a)) {
                float seconds = 0.f;
                if (!ParseNumber(*v, seconds) || !(seconds >= 0.f) || seconds > 1e7f)
                    r.error = a + ": '" + *v + "' is not a number of seconds (0 or more)";
                else
                    (a == "--win-after" ? o.winAfter : o.loseAfter) = seconds;
            }
        } else if (a == "--data-dir") {
            if (auto v = need(i, a)) o.dataDir = *v;
        } else if (a == "--assets") {
            if (auto v = need(i, a)) o.assetsDir = *v;
        } else if (a == "--dump-state") {
            if (auto v = need(i, a)) o.dumpStatePath = *v;
        } else if (a == "--screenshot") {
            if (auto v = need(i, a)) o.screenshotPath = *v;
        } else if (a == "--script") {
            if (auto v = need(i, a)) o.scriptPath = *v;
        } else if (a == "--audio-out") {
            if (auto v = need(i, a)) o.audioOutPath = *v;
        } else if (a == "--no-audio") {
            o.noAudio = true;
        } else if (a == "--debug-tools") {
            o.debugTools = true;
        } else if (a == "store" && i == 1) {
            o.storeCommand = true;
        } else if (o.storeCommand && a.rfind("--", 0) != 0) {
            // Store words may be negative numbers ("set Reload -1").
            o.storeArgs.push_back(a);
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
        }
    }
    return r;
}

}  // namespace app
