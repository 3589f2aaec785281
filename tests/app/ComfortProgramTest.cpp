// The comfort settings file, the log file and the data folder as a player
// meets them: real processes on a temp data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
nlohmann::json Dump(const TempDir& d, const std::string& name) {
    return nlohmann::json::parse(ReadFile(d.File(name)));
}
bool AnyRunning(const nlohmann::json& dump) {
    for (const auto& u : dump["run"]["units"])
        if (u["IsRunning"].get<bool>()) return true;
    return false;
}
}  // namespace

// With tap-to-run on, a script of taps alone starts the run, stops it and
// starts it again.
TEST(ComfortProgram, TapsAloneStartStopAndRestartTheRun) {
    TempDir d;
    fs::create_directories(d.File("data"));
    WriteFile(d.File("data/settings.json"), R"({"tapToRun": true})");
    WriteFile(d.File("taps.txt"),
              "wait 10\nclick PlayButton\nwait 60\n"
              "press 270 400\nwait 1\nrelease\nwait 30\ndump " +
                  d.File("started.json") +
                  "\n"
                  "press 270 400\nwait 1\nrelease\nwait 10\ndump " +
                  d.File("stopped.json") +
                  "\n"
                  "press 270 400\nwait 1\nrelease\nwait 30\ndump " +
                  d.File("again.json") + "\n");
    auto r = RunGame({"--headless", "--data-dir", d.File("data"), "--script", d.File("taps.txt")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto started = Dump(d, "started.json"), stopped = Dump(d, "stopped.json"),
               again = Dump(d, "again.json");
    EXPECT_TRUE(started["comfort"]["tapToRun"].get<bool>());
    EXPECT_TRUE(AnyRunning(started));
    EXPECT_FALSE(AnyRunning(stopped));
    EXPECT_TRUE(AnyRunning(again));
    EXPECT_LT(again["run"]["squadTarget"][2].get<float>(),
              stopped["run"]["squadTarget"][2].get<float>() - 0.5f);
}

TEST(ComfortProgram, SettingsFileCasesAndTheDump) {
    struct Case {
        const char* name;
        const char* file;  // null: none
        std::vector<std::string> args;
        bool tapToRun;
        int frameCap;
        const char* warning;  // null: none about the file
    };
    const Case cases[] = {
        {"no file: everything off", nullptr, {}, false, 0, nullptr},
        {"options from the file",
         R"({"tapToRun":true,"highContrast":true,"frameCap":60})",
         {},
         true,
         60,
         nullptr},
        {"a key of the wrong type is one warning, the rest applies",
         R"({"tapToRun":"yes","frameCap":30})",
         {},
         false,
         30,
         "'tapToRun' is \"yes\""},
        {"not JSON: the defaults", "{tapToRun", {}, false, 0, "is not a JSON object"},
        {"--frame-cap overrides and is kept",
         R"({"frameCap":30})",
         {"--frame-cap", "120"},
         false,
         120,
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        fs::create_directories(d.File("data"));
        const std::string file = d.File("data/settings.json");
        if (c.file) WriteFile(file, c.file);
        std::vector<std::string> args = {
            "--headless", "--frames", "2", "--data-dir", d.File("data"), "--dump-state", d.File("dump.json")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto r = RunGame(args);
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        const auto comfort = Dump(d, "dump.json")["comfort"];
        EXPECT_EQ(comfort["tapToRun"], c.tapToRun);
        EXPECT_EQ(comfort["frameCap"], c.frameCap);
        for (const char* key : {"largerText", "reducedMotion", "highContrast", "fullscreen"})
            EXPECT_TRUE(comfort.contains(key)) << key;
        if (c.warning) {
            EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        }
        if (!c.args.empty()) EXPECT_EQ(nlohmann::json::parse(ReadFile(file))["frameCap"], c.frameCap);
    }
}

TEST(ComfortProgram, TheLogFileStartsWithVersionOptionsAndRendererAndRotates) {
    TempDir d;
    const std::string data = d.File("data");
    for (int run = 0; run < 5; ++run) {
        auto r = RunGame({"--headless", "--frames", "1", "--data-dir", data, "--settings-url",
                          "https://user:secret@example.invalid/x"});
        ASSERT_EQ(r.exitStatus, 0) << r.err;
    }
    const std::string log = ReadFile(data + "/merge-patrol.log");
    const auto first = log.find("merge-patrol 1.");
    EXPECT_NE(first, std::string::npos) << log;
    EXPECT_LT(first, log.find('\n')) << "the version is the first line";
    EXPECT_NE(log.find("Options: --headless --frames 1 --data-dir (given) --settings-url (given)"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Renderer: none (headless)"), std::string::npos) << log;
    EXPECT_EQ(log.find("secret"), std::string::npos) << "no credentials in the log";
    EXPECT_EQ(log.find(data), std::string::npos) << "no paths of the player's folders";
    for (const char* kept : {".1", ".2", ".3"})
        EXPECT_TRUE(fs::exists(data + "/merge-patrol" + kept + ".log"));
    EXPECT_FALSE(fs::exists(data + "/merge-patrol.4.log")) << "three earlier runs are kept";

    // The player's home folder is "~" in the file: a store that cannot be
    // used is named, without the user's name.
    fs::create_directories(d.File("home/.local/share/merge-patrol/progress.db"));
    testing_support::RunOptions home;
    home.env = {{"HOME", d.File("home")}, {"XDG_DATA_HOME", ""}};
    auto named = testing_support::RunGame({"--headless", "--frames", "1"}, home);
    EXPECT_EQ(named.exitStatus, 0) << named.err;
    const std::string homeLog = ReadFile(d.File("home/.local/share/merge-patrol/merge-patrol.log"));
    EXPECT_NE(homeLog.find("~/.local/share/merge-patrol/progress.db"), std::string::npos) << homeLog;
    EXPECT_EQ(homeLog.find(d.File("home")), std::string::npos) << homeLog;

    auto where = RunGame({"--print-data-dir", "--data-dir", data});
    EXPECT_EQ(where.exitStatus, 0);
    EXPECT_EQ(where.out, data + "\n");
}
