// The remote settings through the real program, headless, against a
// loopback server: what the dump shows, that credentials end up nowhere, and
// that a server that never answers holds neither the frames nor the quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/LoopbackServer.h"
#include "support/ProcessRunner.h"

namespace settings_run_test {

using testing_support::LoopbackServer;
using testing_support::ReadFile;
using testing_support::Reply;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

// Starts the game as a separate process for each run and judges it by the exit status, the output
// streams and the JSON state it dumps. RunScripted writes an input script into a temporary folder
// and keeps the data folder and the dumps there too, so one search covers what the run left on
// disk. The script's wait-requests holds the following commands until the download has ended; the
// counted run has no script and so does not wait.
constexpr const char* kCanary = "CANARY-b41d07";

// All five credentials share one text, because these tests only ask whether it turns up anywhere,
// not which field it came from.
std::string Record() {
    const std::string c = kCanary;
    return R"({"SingularAPIKey":")" + c + R"(","SingularSecretKey":")" + c + R"(","TenjinId":")" + c +
           R"(","AdjustId":")" + c + R"(","KochavaId":")" + c +
           R"(","Time":12,"AdjustAdCount":3,"Sandbox":1,"URL":"https://share.example/app","TestingTime":40})";
}

testing_support::ProcessResult RunScripted(const TempDir& d, const std::string& script,
                                           std::vector<std::string> extra) {
    // Written before the program starts, which reads it by path. The state dump goes to
    // final.json, and extra switches follow the common ones.
    WriteFile(d.File("input.txt"), script);
    std::vector<std::string> args = {"--headless",        "--data-dir",   d.File("data"),      "--script",
                                     d.File("input.txt"), "--dump-state", d.File("final.json")};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args);
}

nlohmann::json Dump(const TempDir& d, const std::string& name) {
    return nlohmann::json::parse(ReadFile(d.File(name)));
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // Moves on by one character after each match, so overlapping matches would count too.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Every file under dir, whole, in one string.
std::string AllFiles(const std::string& dir) {
    std::string all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.is_regular_file()) all += ReadFile(e.path().string());
    return all;
}

TEST(SettingsRun, RecordIsCopiedAndNoCredentialLeavesTheProcess) {
    LoopbackServer server;
    server.Serve("/s.json", Reply{200, Record()});
    TempDir d;
    // The dump in the middle of the script shows the settings right after the download; final.json
    // is the state at the end of the run.
    const auto r = RunScripted(d, "wait-requests\ndump " + d.File("after.json") + "\nwait 5\nquit\n",
                               {"--settings-url", server.Url("/s.json")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto s = Dump(d, "after.json")["remoteSettings"];
    EXPECT_EQ(s["request"], "Applied");
    EXPECT_EQ(s["result"], "success");
    EXPECT_EQ(s["status"], 200);
    EXPECT_EQ(s["host"], "127.0.0.1");
    EXPECT_EQ(s["apiData"]["SingularTime"], 12);
    EXPECT_EQ(s["apiData"]["AdjustAdCount"], 3);
    EXPECT_EQ(s["apiData"]["Sandbox"], 1);
    EXPECT_EQ(s["apiData"]["TestingTime"], 40);
    EXPECT_EQ(s["apiData"]["shareURL"], "https://share.example/app");
    // The dump says that a credential is present without showing it.
    for (const char* key : {"SingularAPIKey", "SingularSecretKey", "TenjinId", "AdjustId", "KochavaId"})
        EXPECT_EQ(s["apiData"][key], "(set)") << key;
    const auto reg = Dump(d, "final.json")["registration"];
    // The clock is not pinned in this run and the window is 12, so either decision is possible.
    // The check is only that the initial "FirstTime" is gone.
    EXPECT_NE(reg["Singular"], "FirstTime");  // the record arrived: the decision is taken
    EXPECT_EQ(reg["AdClose"], 0);
    EXPECT_EQ(server.Hits("/s.json"), 1);

    EXPECT_EQ(r.err.find(kCanary), std::string::npos);
    EXPECT_EQ(r.out.find(kCanary), std::string::npos);
    EXPECT_EQ(r.err.find("/s.json"), std::string::npos);             // logs name the host only
    EXPECT_EQ(AllFiles(d.Path()).find(kCanary), std::string::npos);  // data folder and both dumps
}

TEST(SettingsRun, PlainRunMakesNoRequest) {
    TempDir d;
    // With no request to wait for, wait-requests lets the script go on instead of blocking it.
    const auto r = RunScripted(d, "wait-requests\nwait 10\nquit\n", {"--clock-seconds", "31"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(Dump(d, "final.json")["remoteSettings"]["request"], "NoAddress");
    EXPECT_EQ(Dump(d, "final.json")["registration"]["clockSeconds"], 31);
    EXPECT_EQ(Count(r.err, "Remote settings: no address set, no request made"), 1);
    EXPECT_EQ(r.err.find("requesting"), std::string::npos);
}

TEST(SettingsRun, SilentServerEndsTheWaitAfterTheTimeoutWithOneWarning) {
    testing_support::SilentPort silent;
    TempDir d;
    const auto r =
        RunScripted(d, "wait-requests\nquit\n",
                    {"--settings-url", "http://127.0.0.1:" + std::to_string(silent.Port()) + "/s.json"});
    // A settings server that does not answer is no error for the program: it still ends with
    // status 0.
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto dump = Dump(d, "final.json");
    EXPECT_EQ(dump["remoteSettings"]["request"], "Failed");
    EXPECT_EQ(dump["remoteSettings"]["result"], "connection error");
    EXPECT_EQ(Count(r.err, "[warning] Remote settings"), 1) << r.err;
    EXPECT_NE(r.err.find("Timeout"), std::string::npos) << r.err;
    // The frames went on while it waited (ten seconds at a millisecond or
    // more a frame is hundreds of frames; the game's own start takes two).
    EXPECT_GT(dump["frame"].get<long long>(), 100);
}

TEST(SettingsRun, CountedRunQuitsWithoutWaitingForASilentServer) {
    testing_support::SilentPort silent;
    TempDir d;
    // Sixty frames end long before the request's timeout, so a quit that waited for the download
    // would show Failed in the dump instead of InFlight.
    const auto r = RunGame({"--headless", "--frames", "60", "--data-dir", d.File("data"), "--dump-state",
                            d.File("final.json"), "--settings-url",
                            "http://127.0.0.1:" + std::to_string(silent.Port()) + "/s.json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto dump = Dump(d, "final.json");
    EXPECT_EQ(dump["frame"], 60);
    EXPECT_EQ(dump["remoteSettings"]["request"], "InFlight");  // left behind, not waited for
    EXPECT_EQ(Count(r.err, "[warning] Remote settings"), 0);
}

TEST(SettingsRun, HugeBodyStopsAtTheCapWithOneWarning) {
    LoopbackServer server;
    // Ten mebibytes are 160 times the cap of 65536 bytes, so the download must be cut off long
    // before the body ends.
    server.Huge("/s.json", 10u << 20, true);
    TempDir d;
    const auto r = RunScripted(d, "wait-requests\nquit\n", {"--settings-url", server.Url("/s.json")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // The server was reached and did answer, which is why the result is not "connection error".
    EXPECT_EQ(Dump(d, "final.json")["remoteSettings"]["result"], "data-processing error");
    EXPECT_EQ(Count(r.err, "[warning] Remote settings"), 1) << r.err;
    EXPECT_NE(r.err.find("body over 65536 bytes"), std::string::npos);
}

TEST(SettingsRun, SwitchesAreChecked) {
    struct Case {
        std::vector<std::string> args;
        const char* expected;  // in stderr, exit status 2
    };
    // Seconds run from 0 to 59, so 60 and -1 are the nearest values outside. The last case ends
    // the command line right after a switch that needs a value.
    const Case cases[] = {
        {{"--clock-seconds", "60"}, "--clock-seconds: '60' is not a seconds reading"},
        {{"--clock-seconds", "-1"}, "--clock-seconds: '-1' is not a seconds reading"},
        {{"--settings-url"}, "--settings-url needs a value"},
    };
    for (const Case& c : cases) {
        // A single frame keeps the run short even if a switch were wrongly accepted.
        std::vector<std::string> args = {"--headless", "--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunGame(args);
        EXPECT_EQ(r.exitStatus, 2) << c.expected;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
}

TEST(SettingsRun, WaitRequestsTakesNoArgument) {
    TempDir d;
    const auto r = RunScripted(d, "wait 1\nwait-requests 5\n", {});
    EXPECT_EQ(r.exitStatus, 2);
    // The message gives the script's name and the line at fault, here 2, since the first command
    // is valid.
    EXPECT_NE(r.err.find("input.txt:2: wait-requests takes no argument"), std::string::npos) << r.err;
}

TEST(SettingsRun, RefusedAddressIsOneWarningAndNoRequest) {
    TempDir d;
    // An address with a user name and password in it is refused before anything is sent. The
    // canary takes the password's place, so the warning must not repeat the address in full.
    const auto r = RunScripted(
        d, "wait-requests\nquit\n",
        {"--settings-url", "http://user:" + std::string(kCanary) + "@settings.example.com/s.json"});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // The state tells a refused address from one that was never set, which would read NoAddress.
    EXPECT_EQ(Dump(d, "final.json")["remoteSettings"]["request"], "Failed");
    EXPECT_EQ(Count(r.err, "[warning] Remote settings"), 1) << r.err;
    EXPECT_NE(r.err.find("address refused"), std::string::npos);
    EXPECT_EQ(r.err.find(kCanary), std::string::npos);
}

}  // namespace settings_run_test
