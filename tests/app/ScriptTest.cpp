// Scripted input through the real program: bad scripts stop with the line
// number and status 2; good ones drive the board frame by frame.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
// Drives the game as a child process with scripted input and checks what it leaves behind. Each
// run writes its script to input.txt in a temporary folder that is also the data folder, then the
// tests read the exit status, the error text or the JSON dumps the script asked for. The expected
// messages depend on the file name input.txt, because the program puts it before the line number.
testing_support::ProcessResult RunScript(const TempDir& d, const std::string& script,
                                         std::vector<std::string> extra = {}) {
    WriteFile(d.File("input.txt"), script);
    std::vector<std::string> args = {"--headless", "--data-dir", d.Path(), "--script", d.File("input.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args);
}

nlohmann::json Dump(const TempDir& d, const std::string& name) {
    return nlohmann::json::parse(ReadFile(d.File(name)));
}

}  // namespace

TEST(Script, BadLinesStopTheRunNamingTheLine) {
    struct Case {
        const char* script;
        const char* expected;  // in stderr
    };
    const Case cases[] = {
        {"wait 2\njump 1 2\n", "input.txt:2: unknown command 'jump'"},
        {"# comment\n\npress 10\n", "input.txt:3: press needs a pixel position X Y"},
        {"wait -1\n", "input.txt:1: wait needs a frame count"},
        {"wait x\n", "input.txt:1: wait needs a frame count"},
        {"drag-cell 0 9\n", "input.txt:1: drag-cell needs two board cells from 0 to 8"},
        {"release now\n", "input.txt:1: release takes no argument"},
        {"click\n", "input.txt:1: click needs one argument"},
        {"key-down\n", "input.txt:1: key-down needs a key name"},
        {"key-up w a\n", "input.txt:1: key-up needs a key name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A new folder per case, so no case starts with progress or files that an earlier one
        // left.
        TempDir d;
        const auto r = RunScript(d, c.script);
        EXPECT_EQ(r.exitStatus, 2);
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
    // Nothing writes nope.txt, so the run goes round RunScript, which would have created its
    // script.
    TempDir d;
    const auto missing = RunGame({"--headless", "--data-dir", d.Path(), "--script", d.File("nope.txt")});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.err.find("cannot read the script"), std::string::npos) << missing.err;
}

TEST(Script, DumpsAtTheirFrameAndQuitEndsTheRun) {
    TempDir d;
    // Only the waits advance the frame count: 3 frames before the first dump, 2 more before the
    // second, so 5 there. Reaching status 0 with the long wait still unread is what the quit line
    // is for.
    const auto r = RunScript(
        d, "wait 3\ndump " + d.File("a.json") + "\nwait 2\ndump " + d.File("b.json") + "\nquit\nwait 100\n");
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    EXPECT_EQ(Dump(d, "a.json").at("frame"), 3);
    EXPECT_EQ(Dump(d, "b.json").at("frame"), 5);
}
