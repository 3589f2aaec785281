// The merge board driven by scripted input through the real pointer path:
// the camera, the ray against the units, the drag plane and the drop rules.
// A fresh player's squad is Tier_1 on cells 0 and 1 and Tier_2 on cell 2.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
struct ScriptRun {
    testing_support::ProcessResult process;
    nlohmann::json dump;  // the script's final dump, "end.json"
};

ScriptRun RunScript(const TempDir& d, const std::string& body) {
    WriteFile(d.File("input.txt"), "wait 2\n" + body + "dump " + d.File("end.json") + "\n");
    ScriptRun r{RunGame({"--headless", "--data-dir", d.Path(), "--script", d.File("input.txt")}), {}};
    const std::string text = ReadFile(d.File("end.json"));
    if (!text.empty()) r.dump = nlohmann::json::parse(text);
    return r;
}

std::vector<int> Board(const nlohmann::json& dump) {
    std::vector<int> out;
    for (const auto& c : dump.at("board")) out.push_back(c.is_null() ? 0 : c.get<int>());
    return out;
}
std::vector<int> Looks(const nlohmann::json& dump) {
    return dump.at("cellLooks").get<std::vector<int>>();
}

std::string Point(const nlohmann::json& xy) {
    return std::to_string(xy[0].get<float>()) + " " + std::to_string(xy[1].get<float>());
}
}  // namespace

TEST(BoardScript, DropOutcomes) {
    struct Case {
        const char* name;
        std::string script;
        std::vector<int> board;  // tiers by cell, 0 free
        std::size_t roster;
    };
    const Case cases[] = {
        {"equal tiers merge into the next on the target cell",
         "drag-cell 0 1\nwait 10\n",
         {0, 2, 2, 0, 0, 0, 0, 0, 0},
         2},
        {"other tiers swap", "drag-cell 1 2\nwait 10\n", {1, 2, 1, 0, 0, 0, 0, 0, 0}, 3},
        {"a free cell takes the unit", "drag-cell 2 7\nwait 10\n", {1, 1, 0, 0, 0, 0, 0, 2, 0}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const ScriptRun r = RunScript(d, c.script);
        ASSERT_EQ(r.process.exitStatus, 0) << r.process.err;
        EXPECT_EQ(Board(r.dump), c.board);
        EXPECT_EQ(r.dump.at("roster").size(), c.roster);
    }
}

TEST(BoardScript, PressAndReleaseOnAUnitReseatsItOnItsCell) {
    TempDir d;
    WriteFile(d.File("probe.txt"), "wait 2\ndump " + d.File("probe.json") + "\n");
    ASSERT_EQ(RunGame({"--headless", "--data-dir", d.Path(), "--script", d.File("probe.txt")}).exitStatus, 0);
    const auto probe = nlohmann::json::parse(ReadFile(d.File("probe.json")));
    const ScriptRun r =
        RunScript(d, "press " + Point(probe.at("unitScreen")[0]) + "\nwait 2\nrelease\nwait 10\n");
    ASSERT_EQ(r.process.exitStatus, 0) << r.process.err;
    EXPECT_EQ(Board(r.dump), Board(probe));
}

TEST(BoardScript, CarryLightsTheCellUnderTheUnitAndThePartnersCell) {
    TempDir d;
    WriteFile(d.File("probe.txt"), "wait 2\ndump " + d.File("probe.json") + "\n");
    ASSERT_EQ(RunGame({"--headless", "--data-dir", d.Path(), "--script", d.File("probe.txt")}).exitStatus, 0);
    const auto probe = nlohmann::json::parse(ReadFile(d.File("probe.json")));
    // The unit of cell 0 (Tier_1) over the free cell 4; its partner, the other
    // Tier_1, stands on cell 1. The unit is carried one unit further along z
    // than the pointer's point, so the pointer aims that much short of cell 4.
    const auto& c4 = probe.at("cellScreen")[4];
    const auto& c1 = probe.at("cellScreen")[1];
    const float t = 1.f / 1.6f;  // rows are 1.6 apart along z
    const float x = c4[0].get<float>() + (c1[0].get<float>() - c4[0].get<float>()) * t;
    const float y = c4[1].get<float>() + (c1[1].get<float>() - c4[1].get<float>()) * t;
    std::string script = "press " + Point(probe.at("unitScreen")[0]) + "\nwait 1\n";
    for (int i = 1; i <= 10; ++i) {
        const float k = static_cast<float>(i) / 10.f;
        const float sx = probe.at("unitScreen")[0][0].get<float>() * (1.f - k) + x * k;
        const float sy = probe.at("unitScreen")[0][1].get<float>() * (1.f - k) + y * k;
        script += "move " + std::to_string(sx) + " " + std::to_string(sy) + "\nwait 1\n";
    }
    script += "wait 2\ndump " + d.File("carry.json") + "\nrelease\nwait 1\ndump " + d.File("released.json") +
              "\nwait 3\n";
    const ScriptRun r = RunScript(d, script);
    ASSERT_EQ(r.process.exitStatus, 0) << r.process.err;
    const auto carry = nlohmann::json::parse(ReadFile(d.File("carry.json")));
    EXPECT_EQ(Looks(carry), (std::vector<int>{0, 2, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(carry.at("currentCell"), 4);
    // Released on the free cell 4: the looks clear 0.04 s later.
    EXPECT_EQ(Looks(r.dump), (std::vector<int>(9, 0)));
    EXPECT_EQ(Board(r.dump), (std::vector<int>{0, 1, 2, 0, 1, 0, 0, 0, 0}));
}

TEST(BoardScript, AQuickDiagonalSwipeLandsWhereTheFingerIsReleased) {
    TempDir d;
    WriteFile(d.File("probe.txt"), "wait 2\ndump " + d.File("probe.json") + "\n");
    ASSERT_EQ(RunGame({"--headless", "--data-dir", d.Path(), "--script", d.File("probe.txt")}).exitStatus, 0);
    const auto probe = nlohmann::json::parse(ReadFile(d.File("probe.json")));
    // From the unit of cell 0 to where a slow drag puts it on the free cell 8
    // (the pointer aims one unit short of it along z, toward cell 5).
    const auto& from = probe.at("unitScreen")[0];
    const auto& c8 = probe.at("cellScreen")[8];
    const auto& c5 = probe.at("cellScreen")[5];
    const float t = 1.f / 1.6f;
    const float x = c8[0].get<float>() + (c5[0].get<float>() - c8[0].get<float>()) * t;
    const float y = c8[1].get<float>() + (c5[1].get<float>() - c8[1].get<float>()) * t;
    struct Case {
        const char* name;
        int frames;            // from the press to the last move, one move a frame
        bool releaseWithMove;  // released in the frame of the last move
    };
    const Case cases[] = {
        {"4 frames, let go while still moving", 4, true},
        {"4 frames, let go a frame after stopping", 4, false},
        {"6 frames, let go while still moving", 6, true},
        {"8 frames, let go while still moving", 8, true},
        {"a slow drag", 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string script = "press " + Point(from) + "\nwait 1\n";
        for (int i = 1; i < c.frames; ++i) {
            const float k = static_cast<float>(i) / static_cast<float>(c.frames - 1);
            const float sx = from[0].get<float>() * (1.f - k) + x * k;
            const float sy = from[1].get<float>() * (1.f - k) + y * k;
            script += "move " + std::to_string(sx) + " " + std::to_string(sy) + "\n";
            if (i + 1 < c.frames || !c.releaseWithMove) script += "wait 1\n";
        }
        script += "release\nwait 5\n";
        const ScriptRun r = RunScript(d, script);
        ASSERT_EQ(r.process.exitStatus, 0) << r.process.err;
        EXPECT_EQ(Board(r.dump), (std::vector<int>{0, 1, 2, 0, 0, 0, 0, 0, 1}));
    }
}
