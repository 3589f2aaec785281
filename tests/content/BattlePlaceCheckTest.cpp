// Battle places that a player could not see or stand on are refused by
// --validate-assets, with the level and the spot named.
#include <gtest/gtest.h>

#include "support/AssetCopy.h"
#include "support/ProcessRunner.h"

using testing_support::AssetCopy;
using testing_support::AssetEdit;
using testing_support::RunGame;

// Moves one thing in a copy of level 1 per case and runs the game on that copy with the asset
// check switched on. The check works in a process of its own, so the test sees only its exit
// status and its error output.
TEST(BattlePlaceCheck, RefusesPlacesOffTheGroundOutOfTheShotOrBehindTheTrigger) {
    struct Case {
        const char* name;
        AssetEdit edit;
        const char* says;
    };
    const std::string file = "levels/level_01.json";
    // The third text repeats the edited position with six decimals, so the edit and the expected
    // message must be changed together.
    const Case cases[] = {
        {"the trigger among the grid rows", AssetEdit::Set(file, "/battlePlace/triggerCenter", {5, 1.5, 4}),
         "level_01: the battle trigger reaches z"},
        {"an enemy standing under the camera, below the shot",
         AssetEdit::Set(file, "/enemies/0/position", {0, 0, -34}), "is outside the portrait fight shot"},
        {"an enemy floating over the paving", AssetEdit::Set(file, "/enemies/1/position", {-1.3, 3, -53}),
         "level_01: enemy 1 at (-1.300000, 3.000000, -53.000000) has no ground under it"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetCopy copy;
        copy.Apply(c.edit);
        const auto r = RunGame({"--validate-assets", "--assets", copy.Root()});
        // The exact status 2 is asked for, so a run that ends with another failure code does not
        // count as a refusal.
        EXPECT_EQ(r.exitStatus, 2) << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}
