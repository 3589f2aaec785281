/*
 * Turns the program's arguments into an Options value, or into one error message. ParseCommandLine
 * walks the words from left to right and lets a helper take the value of each option that has one;
 * the helpers move the shared index past what they consume. Numbers go through ParseNumber and are
 * range-checked on the spot, so the rest of the program gets values within the limits that the
 * messages state. The first error stops the walk.
 */
#include "app/CommandLine.h"

#include <charconv>

#include "engine/services/AdNetworkConfig.h"

namespace app {

namespace {
// Accepts the text only if the whole of it is one number that fits T. "12x" is parsed up to the x
// and then fails on ptr == end; empty text, a leading space or a leading plus fails inside
// from_chars. On failure out may already hold a partial result, as with 12 here, so callers must
// test the return value first.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// --end-after SECONDS win|lose
void ParseEndAfter(int argc, const char* const* argv, int& i, ParseResult& r) {
    // Two words must follow. For "merge-patrol --end-after 30" argc is 3 and i is 1, so 1 + 2 >= 3
    // reports the missing outcome.
    if (i + 2 >= argc) {
        r.error = "--end-after needs SECONDS and win or lose";
        return;
    }
    // Both words are consumed before they are checked, leaving i on the outcome so that the
    // caller's loop goes on with the next option.
    const std::string value = argv[++i];
    const std::string outcome = argv[++i];
    float seconds = 0.f;
    // Written as !(seconds >= 0) because from_chars accepts "nan", which a test for seconds < 0
    // would let through. Infinity is caught by the upper bound.
    if (!ParseNumber(value, seconds) || !(seconds >= 0.f) || seconds > 1e7f)
        r.error = "--end-after: '" + value + "' is not a number of seconds (0 or more)";
    else if (outcome != "win" && outcome != "lose")
        r.error = "--end-after: '" + outcome + "' is neither win nor lose";
    else if (r.options.endAfter)
        r.error = "--end-after is given twice (it ends one level per run)";
    else {
        // Set together, and only after the checks above, so endWin has no meaning while endAfter
        // is empty.
        r.options.endAfter = seconds;
        r.options.endWin = outcome == "win";
    }
}

// --max-fps N, N from 0 (uncapped) to 1000
void ParseMaxFps(int argc, const char* const* argv, int& i, ParseResult& r) {
    if (i + 1 >= argc) {
        r.error = "--max-fps needs a value";
        return;
    }
    // Has no separate test for a following option, unlike need: a word such as "--headless" is
    // refused as a number anyway.
    const std::string value = argv[++i];
    int n = 0;
    if (!ParseNumber(value, n) || n < 0 || n > 1000)
        r.error = "--max-fps: '" + value + "' is not a frame rate (a whole number from 0 to 1000)";
    else
        r.options.maxFps = n;
}
}  // namespace

std::string HelpText() {
    // A raw string, shown with exactly these spaces and line breaks. Nothing ties it to
    // ParseCommandLine, so an option added or changed there has to be edited here as well,
    // including the ranges and defaults quoted in the text.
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

Developer switches (testing the level loop without playing it):
  --win-after SECONDS   win the level once, SECONDS of game time after start
  --lose-after SECONDS  lose the level once, SECONDS of game time after start
  --end-after SECONDS win|lose
                        once, SECONDS of game time after start, end the fight
                        as won (all enemies defeated) or lost (squad wiped
                        out): the reward is paid and the panel opens
  --debug-tools         add the board's debug drag tools to the scene (and the
                        key I: ask for an interstitial ad, as the panels do)
  --settings-url URL    fetch the remote settings from URL (https; http only to
                        this machine); without it and without an address in
                        the assets no request is made
  --settings-test-mode  the remote testing window and ad count replace all four
                        services' ones
  --clock-seconds N     pin the seconds reading of the local clock (0 to 59)
  --ads MODE            ads on, with the simulated network answering every
                        load with MODE: fill, nofill, error or showfail; or
                        off: ads off whatever the settings say
  --fullscreen          start in fullscreen (kept for the next runs)
  --windowed            start in a window (kept for the next runs)
  --frame-cap N         at most N frames a second (0: no cap; kept)
  --print-data-dir      print the folder of the progress, settings and logs
  --version             print the version
  --max-fps N           cap a windowed run at N frames a second (0: uncapped;
                        default: the display's refresh rate for a player's run)
  --help                show this text

Exit status: 0 on success, 2 on a bad command line, bad assets or a refused
store edit, 3 when a store command cannot open, read or write the store.
)";
}

// Each word is compared with the known options in one chain. Where a single-value option is
// repeated the last one wins, except for --end-after, which refuses a repeat. When error is set,
// options may be half filled and should not be used.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult r;
    Options& o = r.options;
    // An option's value: present, not empty, and not the next option (so
    // that "--data-dir --frames 3" is refused rather than making a folder
    // named "--frames").
    auto need = [&](int& i, const std::string& flag) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            r.error = flag + " needs a value";
            return std::nullopt;
        }
        // Moves the caller's index onto the value, so the loop does not read that value as an
        // option in the next round.
        std::string value = argv[++i];
        // Only a double dash marks an option. A single one passes, so "--frames -1" gets the more
        // exact message about frame counts.
        if (value.empty())
            r.error = flag + " needs a value, not an empty one";
        else if (value.rfind("--", 0) == 0)
            r.error = flag + " needs a value, but '" + value + "' is an option";
        if (!r.error.empty()) return std::nullopt;
        return value;
    };
    // Starts at 1 to skip the program name. Checking the error here keeps the first message from
    // being replaced by a later one.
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
                // Zero is a valid count and differs from leaving the option out, which keeps
                // frames empty.
                if (!ParseNumber(*v, n) || n < 0)
                    r.error = "--frames: '" + *v + "' is not a frame count (a whole number of 0 or more)";
                else
                    o.frames = n;
            }
        } else if (a == "--seed") {
            if (auto v = need(i, a)) {
                // The unsigned 32-bit type does the range check: from_chars refuses "-1" for it
                // and reports 4294967296 as out of range.
                std::uint32_t n = 0;
                if (!ParseNumber(*v, n))
                    r.error = "--seed: '" + *v + "' is not a seed (a whole number from 0 to 4294967295)";
                else
                    o.seed = n;
            }
        } else if (a == "--win-after" || a == "--lose-after") {
            if (auto v = need(i, a)) {
                // Same bounds as in ParseEndAfter, NaN and infinity included. The two switches
                // share this branch and differ only in the field that receives the value, so both
                // may be given in one run.
                float seconds = 0.f;
                if (!ParseNumber(*v, seconds) || !(seconds >= 0.f) || seconds > 1e7f)
                    r.error = a + ": '" + *v + "' is not a number of seconds (0 or more)";
                else
                    (a == "--win-after" ? o.winAfter : o.loseAfter) = seconds;
            }
        } else if (a == "--end-after") {
            ParseEndAfter(argc, argv, i, r);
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
        } else if (a == "--settings-url") {
            if (auto v = need(i, a)) o.settingsUrl = *v;
        } else if (a == "--settings-test-mode") {
            o.settingsTestMode = true;
        } else if (a == "--clock-seconds") {
            if (auto v = need(i, a)) {
                int n = 0;
                if (!ParseNumber(*v, n) || n < 0 || n > 59)
                    r.error = "--clock-seconds: '" + *v +
                              "' is not a seconds reading (a whole number from 0 to 59)";
                else
                    o.clockSeconds = n;
            }
        } else if (a == "--ads") {
            if (auto v = need(i, a)) {
                // "off" is tested on its own because it is a mode of this switch and not one of
                // the network's answers. The word is kept as text.
                if (*v != "off" && !engine::AdFillFromString(*v))
                    r.error = "--ads: '" + *v + "' is not a mode (fill, nofill, error, showfail or off)";
                else
                    o.adsMode = *v;
            }
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--print-data-dir") {
            o.printDataDir = true;
        } else if (a == "--fullscreen" || a == "--windowed") {
            // Both switches write one optional, so the later one wins; with neither it stays empty
            // and the kept window state applies.
            o.fullscreen = a == "--fullscreen";
        } else if (a == "--frame-cap") {
            if (auto v = need(i, a)) {
                int n = 0;
                if (!ParseNumber(*v, n) || n < 0 || n > 1000)
                    r.error = "--frame-cap: '" + *v + "' is not a frame rate (a whole number from 0 to 1000)";
                else
                    o.frameCap = n;
            }
        } else if (a == "--max-fps") {
            ParseMaxFps(argc, argv, i, r);
        } else if (a == "store" && i == 1) {
            // Only the first word can start a store command; it is set here so that the next
            // branch collects the words that follow. "store set Reload -1" leaves "set", "Reload"
            // and "-1" in storeArgs, while a "--data-dir DIR" among them is still read as an
            // option.
            o.storeCommand = true;
        } else if (o.storeCommand && a.rfind("--", 0) != 0) {
            // Store words may be negative numbers ("set Reload -1").
            o.storeArgs.push_back(a);
        } else {
            // Plain words end up here too when there is no store command.
            r.error = "unknown option '" + a + "' (see --help)";
        }
    }
    return r;
}

}  // namespace app
