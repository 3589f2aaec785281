// The program as a player, QA or support would run it: a real process, a
// real progress store in a temp folder, exit statuses and what the next
// launch sees.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
// Each call starts a process of its own, so the value comes from what the last launch left in the
// folder, not from anything kept in the test. ASSERT can't be used in a function that returns a
// value, so a failed read is recorded and the caller still gets whatever was printed.
std::string StoreGet(const TempDir& d, const std::string& key) {
    auto r = RunGame({"store", "get", key, "--data-dir", d.Path()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    // Drops the one newline that ends the printed value, so "0\n" compares equal to "0". The empty
    // check has to come first, as back() on an empty string is undefined.
    if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
    return r.out;
}
// A failed ASSERT returns from this helper only: the calling test is marked failed but carries on
// with its next line.
void StoreSet(const TempDir& d, const std::string& key, const std::string& value) {
    auto r = RunGame({"store", "set", key, value, "--data-dir", d.Path()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
}
// Reads the dump only after the process has ended. Calls on the same folder share one state.json,
// so keep the returned value rather than reading the file again later. Text that is not JSON makes
// parse throw, which fails the test.
nlohmann::json RunAndDump(const TempDir& d, int frames, std::string* err = nullptr) {
    const std::string dump = d.File("state.json");
    auto r = RunGame(
        {"--headless", "--frames", std::to_string(frames), "--data-dir", d.Path(), "--dump-state", dump});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    if (err) *err = r.err;
    return nlohmann::json::parse(ReadFile(dump));
}
}  // namespace

TEST(Program, FreshFolderStartsInLobbyAndStoresTheSessionCounter) {
    TempDir d;
    std::string err;
    auto dump = RunAndDump(d, 3, &err);
    EXPECT_NE(err.find("CompleteLevelsCount= 0"), std::string::npos) << err;
    EXPECT_EQ(dump["levelState"], "Lobby");
    EXPECT_EQ(dump["templateIndex"], 0);
    EXPECT_EQ(dump["weaponForce"], 1);
    EXPECT_EQ(StoreGet(d, "levelCount"), "0");
    // StoredData is a string that itself holds JSON, so the field is looked for in the text and
    // not as a nested key.
    EXPECT_NE(dump["store"]["StoredData"].get<std::string>().find("dataVersion"), std::string::npos)
        << "the record is written at quit";
}

TEST(Program, LaunchAfterALossKeepsTheSessionCounter) {
    TempDir d;
    StoreSet(d, "levelCount", "3");
    // This -1 makes the difference: with it the 3 stays, while the launch in the kill test below,
    // made without it, turns a stored 7 into 0. The launch also uses the mark up, so Reload reads
    // 0 afterwards.
    StoreSet(d, "Reload", "-1");
    RunAndDump(d, 3);
    EXPECT_EQ(StoreGet(d, "levelCount"), "3");
    EXPECT_EQ(StoreGet(d, "Reload"), "0");
}

// A stored 0 still shows as force 1, the same as a stored 1; a stored 2 shows as 2.
TEST(Program, DumpShowsTheStoredPowerAsWeaponForce) {
    for (const auto& [stored, force] :
         std::vector<std::pair<std::string, int>>{{"2", 2}, {"1", 1}, {"0", 1}}) {
        SCOPED_TRACE(stored);
        TempDir d;
        StoreSet(d, "currentPowerLevel", stored);
        EXPECT_EQ(RunAndDump(d, 2)["weaponForce"], force);
    }
}

TEST(Program, GarbageStoreIsMovedAsideAndPlayStartsFresh) {
    TempDir d;
    // One real run first, so that the folder holds a store the game made itself before it is
    // spoilt.
    RunAndDump(d, 1);
    StoreSet(d, "CompleteLevels", "2");
    WriteFile(d.File("progress.db"), std::string(8192, 'x'));
    // SQLite may keep recent pages in these side files; without them the garbage is all that is
    // left to open. remove() only returns false when a file is not there, so either case is fine.
    std::filesystem::remove(d.File("progress.db-wal"));
    std::filesystem::remove(d.File("progress.db-shm"));
    std::string err;
    auto dump = RunAndDump(d, 2, &err);
    EXPECT_NE(err.find("moved it aside"), std::string::npos) << err;
    EXPECT_EQ(dump["templateIndex"], 0) << "fresh progress";
    bool keptAside = false;
    // The name set aside carries a suffix after the dash, so the folder is searched by prefix:
    // find() == 0 matches only at the start of the name.
    for (const auto& e : std::filesystem::directory_iterator(d.Path()))
        if (e.path().filename().string().find("progress.db.corrupt-") == 0) {
            keptAside = true;
            EXPECT_NE(err.find(e.path().string()), std::string::npos) << "the warning names where it went";
        }
    EXPECT_TRUE(keptAside);
}

// Forks and execs the game directly, because the test needs the pid to kill it in the middle of a
// run.
TEST(Program, ProgressWrittenBeforeAKillSurvivesIt) {
    TempDir d;
    StoreSet(d, "levelCount", "7");
    pid_t pid = fork();
    // Must hold before the kill below: with a failed fork pid is -1, and kill(-1, ...) signals
    // every process the user may signal.
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        freopen("/dev/null", "w", stderr);
        std::string data = d.Path();
        // No --frames here, so the run does not reach an end of its own before the kill.
        execl(MP_GAME_BINARY, MP_GAME_BINARY, "--headless", "--data-dir", data.c_str(),
              static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit skips destructors and exit handlers, so the child's
        // copies of d and of the test runner do nothing on the way out.
        _exit(127);
    }
    // The fresh launch resets the session counter on its first frame; kill it while it runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // SIGKILL can't be caught, so no quit code runs: whatever is read back afterwards was already
    // stored while the game was running.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // False if the game ended by itself before the kill, or never started (status 127); the checks
    // below would then prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(StoreGet(d, "levelCount"), "0");
    auto list = RunGame({"store", "list", "--data-dir", d.Path()});
    EXPECT_EQ(list.exitStatus, 0);
    EXPECT_EQ(list.err.find("unreadable"), std::string::npos) << "the store is intact";
}

TEST(Program, StoreToolKeepsEachKeysType) {
    TempDir d;
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"set", "CharactersIndex12", "4"}, 0},
        {{"set", "3Hard", "1"}, 0},
        {{"set", "Singular", "Registered"}, 0},
        {{"set", "StoredData", "{}"}, 0},
        {{"set", "levelNumber", "-5"}, 0},
        {{"set", "levelNumber", "five"}, 2},
        {{"set", "levelNumber", "4294967296"}, 2},
        {{"set", "levelNumber", "1.5"}, 2},
        {{"set", "CharactersIndex012", "1"}, 2},
        {{"set", "NoSuchKey", "1"}, 2},
        {{"get", "NoSuchKey"}, 2},
        {{"frobnicate"}, 2},
        {{}, 2},
    };
    // The cases share one folder and run in order, so a refused set can be seen to leave the
    // earlier value alone. 4294967296 is 2^32, one past the largest unsigned 32-bit value, and is
    // refused rather than wrapped to 0. An index with a leading zero is refused too, though 12 is
    // accepted.
    for (const auto& c : cases) {
        std::vector<std::string> args{"store"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"--data-dir", d.Path()});
        auto r = RunGame(args);
        EXPECT_EQ(r.exitStatus, c.status) << testing::PrintToString(c.args) << r.err;
        if (c.status == 2) {
            EXPECT_FALSE(r.err.empty());
        }
    }
    EXPECT_EQ(StoreGet(d, "CharactersIndex12"), "4");
    // Still the -5 set before the three refused values for the same key.
    EXPECT_EQ(StoreGet(d, "levelNumber"), "-5");
    EXPECT_EQ(StoreGet(d, "Singular"), "Registered");
    EXPECT_EQ(StoreGet(d, "Kochava"), "FirstTime") << "absent string keys read as their default";
    auto reset = RunGame({"store", "reset", "--data-dir", d.Path()});
    EXPECT_EQ(reset.exitStatus, 0);
    EXPECT_EQ(StoreGet(d, "levelNumber"), "0");
}

TEST(Program, BadCommandLineExitsWithStatusTwoAndMakesNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},
        {"--frames", "-3"},
        {"--frames", "ten"},
        {"--seed", "x"},
        {"--bogus"},
        {"--headless", "--frames", "1", "--data-dir", ""},
        {"--data-dir", "--headless", "--frames", "1"},
        {"--headless", "--frames", "1", "--dump-state", "--data-dir", "elsewhere"},
        {"store", "set", "CompleteLevels", "--data-dir", "--data-dir", "elsewhere"},
        {"store", "list", "--data-dir", ""},
    };
    // Several cases put an option where a value belongs, as in "--data-dir --headless": the option
    // must not be taken for the folder's name.
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        TempDir cwd;
        testing_support::RunOptions options;
        // A relative folder such as "elsewhere" would appear here, and so would a default one
        // through the variable below, so one emptiness check covers both.
        options.workingDir = cwd.Path();
        options.env = {{"XDG_DATA_HOME", cwd.Path()}};  // where a default data folder would go
        auto r = RunGame(args, options);
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_NE(r.err.find("merge-patrol:"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_empty(cwd.Path())) << "a refused command line creates nothing";
    }
    auto help = RunGame({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_NE(help.out.find("--data-dir"), std::string::npos);
}

// Ctrl-C while the game is still loading quits like closing it: the stored
// progress is read, the record written back, and the status is 0.
TEST(Program, StopDuringASlowStartUpQuitsPromptlyWithTheRecordWritten) {
#ifndef MP_TEST_HOOKS
    GTEST_SKIP() << "built without the test hooks that slow the start-up";
#endif
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir d;
        StoreSet(d, "CompleteLevels", "2");
        // Written in another order than the game writes it, so that a rewrite shows.
        StoreSet(
            d, "StoredData",
            R"({"completeLevelsCount":2,"soundsVolumeInPercent":30.0,"trackVolumeInPercent":40.0,"dataVersion":1.0})");
        testing_support::RunOptions options;
        // A start-up of 60 s against a signal at 0.3 s and a deadline of 20 s: an exit within 5 s
        // is only possible if the signal cuts the start-up short.
        options.env = {{"MP_TEST_SLOW_START_MS", "60000"}};
        options.signal = signal;
        options.signalAfter = std::chrono::milliseconds(300);
        options.deadline = std::chrono::seconds(20);
        auto r = RunGame({"--headless", "--data-dir", d.Path()}, options);
        EXPECT_FALSE(r.killedAtDeadline);
        // Zero means the process exited by itself instead of dying from the signal's default
        // action.
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exitStatus, 0) << r.err;
        EXPECT_LT(r.seconds, 5.0) << "the stop ends the start-up";
        const std::string record = StoreGet(d, "StoredData");
        // rfind with position 0 is a prefix test. The record stored above begins with
        // completeLevelsCount, so dataVersion in front shows a rewrite.
        EXPECT_EQ(record.rfind(R"({"dataVersion")", 0), 0u) << "the game wrote the record: " << record;
        const auto j = nlohmann::json::parse(record);
        EXPECT_EQ(j["trackVolumeInPercent"], 40.0) << "the record written is the one read, not the defaults";
        EXPECT_EQ(j["soundsVolumeInPercent"], 30.0);
        EXPECT_EQ(j["completeLevelsCount"], 2);
        EXPECT_EQ(StoreGet(d, "CompleteLevels"), "2");
    }
}

// The counterpart of the test above: there the record was read and is written back, here no frame
// runs. The whole text is compared, so even a reordered key or an added dataVersion would show.
TEST(Program, QuitBeforeTheFirstFrameLeavesTheStoredRecordAlone) {
    TempDir d;
    const std::string record = R"({"completeLevelsCount":2,"trackVolumeInPercent":40.0})";
    StoreSet(d, "StoredData", record);
    auto r = RunGame({"--headless", "--frames", "0", "--data-dir", d.Path()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(StoreGet(d, "StoredData"), record) << "a record never read is not replaced by the defaults";
}
