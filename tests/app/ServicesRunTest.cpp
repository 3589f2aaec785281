// The services through the real program: registration against a loopback
// settings server, the journal in the data folder, the interstitial rounds
// of the debug key, and the window's clipboard.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/LoopbackServer.h"
#include "support/ProcessRunner.h"

namespace services_run_test {

using testing_support::LoopbackServer;
using testing_support::ReadFile;
using testing_support::Reply;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;
using Lines = std::vector<std::string>;

// Runs the game as a child process with its online services switched on and judges them by three
// outputs: the final state dump, the event journal in the data folder and the error text. RunWith
// starts each run and fixes where those outputs go; Dump and Journal read them back afterwards.
// Settings come from a loopback server that hands out one record, whose keys hold this marker text
// so that a later search can show whether a key leaked.
constexpr const char* kCanary = "CANARY-5e2a";

// Every window open, every threshold 0 (test mode copies the testing ones).
std::string OpenRecord() {
    // The marker goes into five key fields, so one search for it covers the keys of every service
    // in the record.
    const std::string c = kCanary;
    return R"({"SingularAPIKey":")" + c + R"(","SingularSecretKey":")" + c + R"(","TenjinId":")" + c +
           R"(","AdjustId":")" + c + R"(","KochavaId":")" + c +
           R"(","Time":5,"TestingTime":59,"TestingCount":0,"URL":"https://share.example/mp"})";
}

// The data folder is a subfolder of d, with the script and the final dump beside it. Two calls
// with the same d therefore share stored progress and journal, while input.txt is written anew,
// which is what the second-run test relies on.
testing_support::ProcessResult RunWith(const TempDir& d, const std::string& script,
                                       std::vector<std::string> extra, bool headless = true) {
    WriteFile(d.File("input.txt"), script);
    std::vector<std::string> args = {"--data-dir",        d.File("data"), "--script",
                                     d.File("input.txt"), "--dump-state", d.File("final.json")};
    if (headless) args.insert(args.begin(), "--headless");
    // The caller's flags come last, after the fixed ones.
    args.insert(args.end(), extra.begin(), extra.end());
    if (headless) return RunGame(args);
    // A windowed child skips the leak report at exit: the window system's and
    // the GL driver's libraries keep what they allocated.
    const std::vector<std::pair<std::string, std::string>> windowed = {
        {"ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1"}};
    return RunGame(args, windowed);
}

nlohmann::json Dump(const TempDir& d) {
    return nlohmann::json::parse(ReadFile(d.File("final.json")));
}

// The journal as "service kind name", in order.
Lines Journal(const TempDir& d) {
    // Reads one JSON object per line. A record with service Kochava, kind event and name Blueeye
    // becomes "Kochava event Blueeye"; one with service AdNetwork, kind answer and result nofill
    // becomes "AdNetwork answer nofill". Name and result are optional, but service and kind must
    // be strings or the parse throws and fails the test.
    Lines out;
    std::istringstream in(ReadFile(d.File("data") + "/events.jsonl"));
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        std::string s = j["service"].get<std::string>() + " " + j["kind"].get<std::string>();
        if (j.contains("name")) s += " " + j["name"].get<std::string>();
        if (j.contains("result")) s += " " + j["result"].get<std::string>();
        out.push_back(s);
    }
    return out;
}

// Both runs use the same d and the same server, so the second finds the data folder that the first
// one filled. Each service must report "Not opening first time" in the second run and must not in
// the first.
TEST(ServicesRun, RegistrationStartsTheFourServicesAndASecondRunKeepsTheDecisions) {
    LoopbackServer server;
    server.Serve("/s.json", Reply{200, OpenRecord()});
    TempDir d;
    const std::vector<std::string> flags = {"--settings-url", server.Url("/s.json"), "--settings-test-mode"};
    const auto first = RunWith(d, "wait-requests\nwait 3\nquit\n", flags);
    ASSERT_EQ(first.exitStatus, 0) << first.err;
    const auto reg = Dump(d)["registration"];
    for (const char* s : {"Singular", "Kochava", "Tenjin", "Adjust"}) {
        EXPECT_EQ(reg[s], "Registered") << s;
        EXPECT_EQ(reg["started"][s], true) << s;
    }
    // The whole sequence is compared, order included, so starting the services in another order,
    // or logging one event more, fails the test.
    const Lines started{"Kochava start",  "Kochava event Blueeye",   "Firebase event Redeye",
                        "Singular start", "Singular event GreenEye", "Firebase event Blackeye",
                        "Tenjin start",   "Tenjin event Pinkeye",    "Firebase event Pinkeye",
                        "Adjust start",   "Adjust event whiteeye"};
    Lines journal = Journal(d);
    std::erase(journal, "Firebase event login");  // the analytics check's, whenever it answers
    EXPECT_EQ(journal, started);
    EXPECT_EQ(first.err.find("Not opening first time"), std::string::npos);

    const auto second = RunWith(d, "wait-requests\nwait 3\nquit\n", flags);
    ASSERT_EQ(second.exitStatus, 0) << second.err;
    for (const char* s : {"Singular", "Kochava", "Tenjin", "Adjust"})
        EXPECT_NE(second.err.find(std::string(s) + " Not opening first time"), std::string::npos) << s;
    // A kept decision must still start the service, not just be remembered.
    EXPECT_EQ(Dump(d)["registration"]["started"]["Adjust"], true);
    // Searched after the second run, so the journal is checked as both runs left it. The dump and
    // the error text are the second run's.
    EXPECT_EQ(ReadFile(d.File("data") + "/events.jsonl").find(kCanary), std::string::npos);
    EXPECT_EQ(ReadFile(d.File("final.json")).find(kCanary), std::string::npos);
    EXPECT_EQ(second.err.find(kCanary), std::string::npos);
}

// Waits 40 frames before the first key press, then in each round allows 3 frames between the key
// and the click on the close button, and 40 more before the next round. That makes 40 + 3 * 43 =
// 169 frames of waiting in total.
std::string ThreeRounds() {
    std::string s = "wait 40\n";
    for (int i = 0; i < 3; ++i) s += "key i\nwait 3\nclick AdCloseBtn\nwait 40\n";
    return s + "quit\n";
}

TEST(ServicesRun, ThreeInterstitialRoundsFromTheDebugKey) {
    struct Case {
        const char* mode;
        int closed;
        const char* recorded;  // a journal line that says what happened
        int times;
    };
    // The two modes run the same script. With fill, three rounds give three closed ads and three
    // shown events; with nofill nothing is closed, and the count is 1 + 3 = 4.
    const Case cases[] = {
        {"fill", 3, "Firebase event interstitial_shown", 3},
        // The first load and one per show that found nothing to show.
        {"nofill", 0, "Firebase event Interstitial_NoFill", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TempDir d;
        const auto r = RunWith(d, ThreeRounds(), {"--debug-tools", "--ads", c.mode});
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        const auto dump = Dump(d);
        EXPECT_EQ(dump["registration"]["AdClose"], c.closed);
        EXPECT_EQ(dump["registration"]["adOnScreen"], false);
        const Lines journal = Journal(d);
        // Compares whole lines, so the recorded text has to match the form Journal builds, spaces
        // included.
        EXPECT_EQ(std::count(journal.begin(), journal.end(), c.recorded), c.times) << r.err;
        // Only a lower bound: the number of answers from the network is not pinned down, just that
        // there were at least as many as rounds.
        if (c.closed == 0)
            EXPECT_GE(std::count(journal.begin(), journal.end(), "AdNetwork answer nofill"), 3);
    }
}

TEST(ServicesRun, AdsSwitchRefusesAnUnknownMode) {
    TempDir d;
    // The script would quit at once with no error, so status 2 can only come from the switch's
    // value.
    const auto r = RunWith(d, "quit\n", {"--ads", "sometimes"});
    EXPECT_EQ(r.exitStatus, 2);
    EXPECT_NE(r.err.find("--ads: 'sometimes'"), std::string::npos) << r.err;
}

// The one test here that runs without the headless flag, since the clipboard belongs to the window
// system. It opens the settings panel first, because the share button is clicked after it, and
// leaves 3 frames after each click.
TEST(ServicesRun, InTheWindowShareFillsTheSystemClipboard) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display (CI runs this under Xvfb)";
    LoopbackServer server;
    server.Serve("/s.json", Reply{200, OpenRecord()});
    TempDir d;
    const auto r =
        RunWith(d, "wait-requests\nwait 3\nclick SettingsBtn\nwait 3\nclick ShareBtn\nwait 3\nquit\n",
                {"--settings-url", server.Url("/s.json")}, false);
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // Stops here when the game reports that it has no window, as the clipboard check below would
    // then say nothing about the real clipboard.
    ASSERT_EQ(r.err.find("No window"), std::string::npos) << "SDL's clipboard needs the window";
    EXPECT_EQ(Dump(d)["ads"]["clipboardHoldsShare"], true);
}

}  // namespace services_run_test
