// The tutorial finger, the drag marker and a barrel through the real program
// and its script, as the dump shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "support/AssetCopy.h"
#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
// Checks the tutorial hint, the drag marker and a rolling barrel by running the game without a
// window and reading its JSON dumps. Stored progress is set up through the store command in
// separate processes that finish before the game starts, in the same data folder. Two tests then
// drive the game by script and compare dumps taken at different moments of one run.
nlohmann::json Dump(const TempDir& d, const std::string& name) {
    return nlohmann::json::parse(ReadFile(d.File(name)));
}
void Store(const TempDir& d, const std::string& key, const std::string& value) {
    const auto r = RunGame({"store", "set", key, value, "--data-dir", d.Path()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
}
// Distance of point p from the segment a-b, and whether it lies along it.
float OffSegment(const nlohmann::json& p, const nlohmann::json& a, const nlohmann::json& b) {
    // Projects p onto the line through a and b: t is 0 at a and 1 at b. With a = (0,0), b = (10,0)
    // and p = (5,1), t is 50 / 100 = 0.5, the nearest point is (5,0) and the result is 1. The ends
    // must differ, as their squared distance is the divisor.
    const float ax = a[0], ay = a[1], bx = b[0], by = b[1], px = p[0], py = p[1];
    const float dx = bx - ax, dy = by - ay;
    const float t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    // Allows one percent beyond either end for rounding. Further out the result is a huge number,
    // so a simple upper bound in the caller rejects the point.
    if (t < -0.01f || t > 1.01f) return 1e9f;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}
}  // namespace

TEST(TutorialScript, TheMergeHintForANewPlayerOnly) {
    const struct {
        const char* name;
        bool returning;
        const char* hint;  // empty: none
    } cases[] = {{"fresh data folder", false, "merge"}, {"a returning player", true, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        if (c.returning) {
            Store(d, "GameSaved", "-1");
            Store(d, "CharactersCount", "2");
            Store(d, "CharactersIndex0", "0");
            Store(d, "CharactersIndex1", "0");
        }
        const auto r = RunGame(
            {"--headless", "--frames", "60", "--data-dir", d.Path(), "--dump-state", d.File("s.json")});
        ASSERT_EQ(r.exitStatus, 0) << r.err;
        const auto t = Dump(d, "s.json").at("tutorial");
        // An empty hint means that no panel is expected, and the stroke and finger checks below do
        // not apply.
        if (*c.hint == '\0') {
            EXPECT_FALSE(t.at("panel").get<bool>());
            EXPECT_TRUE(t.at("hint").is_null());
            continue;
        }
        EXPECT_TRUE(t.at("panel").get<bool>());
        EXPECT_EQ(t.at("hint"), c.hint);
        const auto& stroke = t.at("mergeStroke");
        // The finger moves along the stroke, so its place at frame 60 is not fixed; being on the
        // line within half a unit is enough.
        EXPECT_LT(OffSegment(t.at("finger"), stroke[0], stroke[1]), 0.5f) << t.dump();
    }
}

TEST(TutorialScript, TheMarkerFollowsAHeldDragAndComesBack) {
    TempDir d;
    // The pointer goes 110 pixels to the right and is held for 90 frames, then another 160 pixels
    // to the right, so the first dump can be compared with one from a much longer drag.
    WriteFile(d.File("input.txt"), "wait 10\npress 270 450\nwait 2\nmove 380 450\nwait 90\ndump " +
                                       d.File("held.json") + "\nmove 540 450\nwait 60\ndump " +
                                       d.File("past.json") + "\nrelease\nwait 120\ndump " +
                                       d.File("back.json") + "\n");
    const auto r = RunGame({"--headless", "--data-dir", d.Path(), "--script", d.File("input.txt")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto held = Dump(d, "held.json").at("marker"), past = Dump(d, "past.json").at("marker");
    const auto back = Dump(d, "back.json").at("marker");
    const float x = held.at("localPosition")[0];
    EXPECT_GT(std::abs(x), 1.f) << "it follows the drag";
    EXPECT_LE(std::abs(x), 5.5f);
    // This holds only if the first move already brought the marker to its limit; otherwise the
    // longer drag would have taken it further.
    EXPECT_NEAR(past.at("localPosition")[0].get<float>(), x, 1e-3f) << "past the limit it holds";
    EXPECT_FALSE(back.at("isPressed").get<bool>());
    EXPECT_LT(std::abs(back.at("localPosition")[0].get<float>()), 0.05f) << "back after the release";
    // Only the sideways position follows the drag and returns, so the depth is compared exactly.
    EXPECT_EQ(back.at("localPosition")[2], -10.f);
}

TEST(TutorialScript, ARunSteeredIntoABarrelSetsItRolling) {
    // The fourth level has a barrel at the course's side, 52 units ahead; its
    // traps are taken out of a copy of the assets so that the steered squad
    // surely reaches it.
    testing_support::AssetCopy assets;
    // Works on the copy, which lives until the end of the test and so outlasts the run that reads
    // it.
    assets.Apply(testing_support::AssetEdit::Set("levels/level_04.json", "/traps", nlohmann::json::array()));
    TempDir d;
    // Three completed levels make the next one the fourth, the level whose file was edited.
    Store(d, "CompleteLevels", "3");
    // The first dump comes before the press, so it shows the barrel at rest. The drag of 265
    // pixels to the right is then held for 800 frames while the squad covers the distance.
    WriteFile(d.File("input.txt"), "wait 10\nclick PlayButton\nwait 70\ndump " + d.File("start.json") +
                                       "\npress 270 450\nwait 2\nmove 535 450\nwait 800\ndump " +
                                       d.File("end.json") + "\n");
    const auto r = RunGame(
        {"--headless", "--assets", assets.Root(), "--data-dir", d.Path(), "--script", d.File("input.txt")});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const auto before = Dump(d, "start.json").at("props"), after = Dump(d, "end.json").at("props");
    // The sizes are settled first because the checks below read element 0.
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_FALSE(before[0].at("isRolling").get<bool>());
    EXPECT_TRUE(after[0].at("isRolling").get<bool>());
    EXPECT_NE(after[0].at("position"), before[0].at("position"));
}
