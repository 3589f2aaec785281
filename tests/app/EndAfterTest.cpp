// The --end-after switch through the real program: the end of the fight is
// raised once, the reward is paid and the panel opens; the panel's control
// (tapped by the script) is what ends the level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
// Runs the game as a separate process and judges it by exit status, error log and JSON state
// dumps. One test feeds malformed switch values and expects a refusal; the other scripts a session
// that dumps the state while the panel is open, clicks its control and dumps again, so the two
// snapshots bracket the click. StoredInt reads a stored key from a dump, and its default of -999
// tells a key that was never written from one that holds 0.
int StoredInt(const nlohmann::json& dump, const char* key, int absent = -999) {
    const auto& store = dump.at("store");
    return store.contains(key) ? store.at(key).get<int>() : absent;
}
}  // namespace

TEST(EndAfter, BadValuesAreRefused) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--end-after"}, "needs SECONDS and win or lose"},
        {{"--end-after", "1"}, "needs SECONDS and win or lose"},
        {{"--end-after", "-1", "win"}, "'-1' is not a number of seconds"},
        {{"--end-after", "soon", "win"}, "'soon' is not a number of seconds"},
        {{"--end-after", "1", "draw"}, "'draw' is neither win nor lose"},
        {{"--end-after", "1", "win", "--end-after", "2", "lose"}, "given twice"},
    };
    for (const auto& [args, message] : cases) {
        // The one-frame limit ends the run quickly even if a bad value is accepted by mistake.
        std::vector<std::string> full = {"--headless", "--frames", "1"};
        full.insert(full.end(), args.begin(), args.end());
        const auto r = RunGame(full);
        EXPECT_EQ(r.exitStatus, 2) << message;
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
    }
}

TEST(EndAfter, ThePanelShowsTheRewardPaidAndItsControlEndsTheLevel) {
    struct Case {
        const char* outcome;
        const char* panel;
        const char* control;
        const char* reward;
        int money;        // paid once, kept after the control
        int levelNumber;  // after the control (-999: never written)
        bool reloaded;    // a loss plays the same level again
    };
    // Both totals imply a starting wallet of 100: 100 + 500 = 600 for the win and 100 + 250 = 350
    // for the loss. A second payment would give 1100 or 600 instead, so the exact amounts catch
    // it.
    const std::vector<Case> cases = {
        {"win", "win", "WinButton", "500", 600, 1, false},
        {"lose", "lose", "LoseButton", "250", 350, -999, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        TempDir d;
        WriteFile(d.File("end.txt"), "wait 90\ndump " + d.File("open.json") + "\nclick " + c.control +
                                         "\nwait 30\ndump " + d.File("after.json") + "\nquit\n");
        const auto r = RunGame({"--headless", "--data-dir", d.Path(), "--end-after", "1", c.outcome,
                                "--script", d.File("end.txt")});
        // Fatal, because a run that failed may not have written the dumps parsed next.
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        const auto open = nlohmann::json::parse(ReadFile(d.File("open.json")));
        const auto after = nlohmann::json::parse(ReadFile(d.File("after.json")));

        EXPECT_EQ(open.at("panel"), c.panel);
        EXPECT_EQ(open.at("panelReward"), c.reward);
        EXPECT_EQ(open.at("wallet").at("money"), c.money);
        EXPECT_EQ(StoredInt(open, "MoneysCount"), c.money);
        EXPECT_EQ(StoredInt(open, "levelNumber"), -999) << "nothing ends the level before the control";

        EXPECT_EQ(after.at("panel"), nullptr);
        EXPECT_EQ(after.at("levelState"), "Lobby");
        EXPECT_EQ(after.at("money"), std::to_string(c.money)) << "paid once, shown after the load";
        EXPECT_EQ(StoredInt(after, "levelNumber"), c.levelNumber);
        EXPECT_EQ(StoredInt(after, "ads", 0), 0) << "the reloaded shop cleared the loss marker";
        std::size_t paid = 0;
        // Each search resumes one character past the last hit, so repeated payment lines are
        // counted and npos ends the loop.
        for (std::size_t at = r.err.find("Add money from level: 0"); at != std::string::npos;
             at = r.err.find("Add money from level: 0", at + 1))
            ++paid;
        EXPECT_EQ(paid, 1u) << r.err;
        // A fresh start logs level 0 too, so the search begins at the payment line to skip that
        // load. A loss logs level 0 again after it; a win has moved on to level 1 and leaves no
        // match.
        const auto loads = r.err.find("Load level 0", r.err.find("Add money"));
        EXPECT_EQ(loads != std::string::npos, c.reloaded) << r.err;
    }
}
