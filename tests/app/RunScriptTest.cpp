// The run through the real program and its script: the play button, a held
// finger or key, a release and a slide, as the dump shows them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
nlohmann::json Dump(const TempDir& d, const std::string& name) {
    return nlohmann::json::parse(ReadFile(d.File(name)));
}
// Points are dumped as x, y, z arrays; at() throws on a shorter one instead of reading past its
// end.
float Z(const nlohmann::json& point) {
    return point.at(2).get<float>();
}
}  // namespace

TEST(RunScript, PlayThenHoldRunsAndReleaseStops) {
    // The hold: a finger in the middle of the screen, or the Up key.
    for (const std::string hold : {"press 270 480", "key-down up"}) {
        SCOPED_TRACE(hold);
        // Picks the matching release by first letter: 'p' for "press", otherwise the key.
        const std::string letGo = hold[0] == 'p' ? "release" : "key-up up";
        TempDir d;
        // The four dumps are compared in pairs: start to held spans the 120 held frames, released
        // to later spans 30 frames with nothing held. The wait of 51 after the click lets the run
        // become active before the first dump.
        WriteFile(d.File("input.txt"), "wait 10\nclick PlayButton\nwait 51\ndump " + d.File("start.json") +
                                           "\n" + hold + "\nwait 120\ndump " + d.File("held.json") + "\n" +
                                           letGo + "\nwait 2\ndump " + d.File("released.json") +
                                           "\nwait 30\ndump " + d.File("later.json") + "\n");
        // No --frames and no quit: the run ends with status 0 once the script is used up.
        const auto r = RunGame({"--headless", "--data-dir", d.Path(), "--script", d.File("input.txt")});
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        const auto start = Dump(d, "start.json"), held = Dump(d, "held.json");
        const auto released = Dump(d, "released.json"), later = Dump(d, "later.json");
        EXPECT_EQ(start.at("levelState"), "Running");
        EXPECT_TRUE(start.at("run").at("isRunningActivate").get<bool>());
        // 120 frames at 6 units a second: 12 units toward -z for the target.
        EXPECT_NEAR(Z(held["run"]["squadTarget"]), Z(start["run"]["squadTarget"]) - 12.f, 0.01f);
        // The parent trails the target, so it is only required to have covered 10 of the 12 units.
        EXPECT_LT(Z(held["run"]["squadParent"]), Z(start["run"]["squadParent"]) - 10.f);
        for (const auto& u : held["run"]["units"]) EXPECT_TRUE(u.at("IsRunning").get<bool>());
        for (const auto& u : released["run"]["units"]) {
            EXPECT_FALSE(u.at("IsRunning").get<bool>());
            EXPECT_FALSE(u.at("kinematic").get<bool>());
        }
        // Compares all three coordinates exactly, so even a small drift after the release fails.
        EXPECT_EQ(later["run"]["squadParent"], released["run"]["squadParent"]) << "stopped";
        EXPECT_LT(later.at("bonuses").size(), start.at("bonuses").size()) << "the run took a gate";
    }
}

TEST(RunScript, ADragFarToOneSideLeavesTheParentOnTheBound) {
    TempDir d;
    // Three drags to the right: half the width, then the full width twice. Each release lets the
    // next press start at the left edge without pulling the squad back. The first dump follows the
    // second drag and the other the third.
    WriteFile(d.File("input.txt"),
              "wait 10\nclick PlayButton\nwait 51\npress 270 480\nwait 1\nmove 540 480\nwait 30\n"
              "release\nwait 1\npress 0 480\nwait 1\nmove 540 480\nwait 30\ndump " +
                  d.File("side.json") +
                  "\nrelease\nwait 1\npress 0 480\nwait 1\n"
                  "move 540 480\nwait 30\ndump " +
                  d.File("further.json") + "\n");
    const auto r = RunGame({"--headless", "--data-dir", d.Path(), "--script", d.File("input.txt")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    // const auto copies the "run" part, so it outlives the temporary dump it is taken from.
    const auto side = Dump(d, "side.json")["run"], further = Dump(d, "further.json")["run"];
    // The screen's right is world -x.
    const float bound = side["squadParent"][0].get<float>();
    EXPECT_LT(bound, -0.5f);
    // Exact equality is meant: a parent held at a limit gives the same number both times, however
    // far the finger has gone.
    EXPECT_EQ(further["squadParent"][0].get<float>(), bound) << "the parent stays on the bound";
    // The target is not held by the parent's bound: it is already past it here, and the third drag
    // takes it more than one unit further.
    EXPECT_LT(side["squadTarget"][0].get<float>(), bound);
    EXPECT_LT(further["squadTarget"][0].get<float>(), side["squadTarget"][0].get<float>() - 1.f)
        << "the target drifts on";
}
