// A trap through the real program: the dump shows where the level's trap
// stands, a run straight down the lane it guards loses the units its blade
// sweeps, one warning each, and their bodies lie limp on the road.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
nlohmann::json Dump(const TempDir& d, const std::string& name) {
    return nlohmann::json::parse(ReadFile(d.File(name)));
}

int Lines(const std::string& text, const std::string& needle) {
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}
}  // namespace

TEST(TrapScript, AUnitRunIntoTheSpinnerLeavesTheRosterAndFallsLimp) {
    TempDir d;
    WriteFile(d.File("input.txt"), "wait 10\ndump " + d.File("lobby.json") +
                                       "\nclick PlayButton\nwait 51\ndump " + d.File("start.json") +
                                       "\npress 270 480\nwait 270\nrelease\nwait 60\ndump " +
                                       d.File("after.json") + "\n");
    const auto r =
        RunGame({"--headless", "--data-dir", d.Path(), "--seed", "3", "--script", d.File("input.txt")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto lobby = Dump(d, "lobby.json"), start = Dump(d, "start.json"), after = Dump(d, "after.json");

    // The first level's spinner stands on the squad's lane, still until the run.
    ASSERT_EQ(lobby.at("traps").size(), 1u);
    const auto& trap = lobby.at("traps").at(0);
    EXPECT_EQ(trap.at("name"), "Trap_spinner");
    EXPECT_FALSE(trap.at("animatorOn").get<bool>());
    EXPECT_TRUE(start.at("traps").at(0).at("animatorOn").get<bool>());
    EXPECT_LT(std::abs(trap.at("position").at(0).get<float>()), 2.f);
    EXPECT_FALSE(start.at("traps").at(0).at("screen").is_null());

    // One warning per caught unit, naming it; each caught unit left the
    // roster (the bonus gate before the trap added two) and lies limp.
    const int caught = Lines(r.err, "UseTrapDamage!");
    EXPECT_GE(caught, 1) << r.err;
    EXPECT_EQ(caught, Lines(r.err, "UseTrapDamage!cop_tier"));
    EXPECT_EQ(after.at("roster").size(), start.at("roster").size() + 2 - static_cast<std::size_t>(caught));
    ASSERT_EQ(after.at("ragdolls").size(), static_cast<std::size_t>(caught));
    for (const auto& body : after.at("ragdolls")) {
        EXPECT_EQ(body.at("kind"), "unit");
        EXPECT_EQ(body.at("dynamicBones"), body.at("bones"));
        EXPECT_GT(body.at("bones").get<int>(), 1);
        EXPECT_LT(body.at("firstBone").at(1).get<float>(), 0.6f) << "on the road";
        EXPECT_GT(body.at("firstBone").at(1).get<float>(), -0.2f) << "not through it";
    }
}
