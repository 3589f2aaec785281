// One broken thing in an otherwise shipped assets folder stops the load with
// an AssetError that tells a designer where to look: the file, the entry, the
// field and the value found there.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/AssetError.h"
#include "content/AssetLoader.h"
#include "support/AssetCopy.h"

namespace content_test {
namespace {

using nlohmann::json;
using testing_support::AssetCopy;
using testing_support::AssetEdit;

// Builds one placement entry for a level's lists, standing at x 0, y 0 and the given z. The outer
// braces become a JSON object because each inner pair starts with a string; the three numbers stay
// an array. Enemies and bonuses take the same two fields, so both kinds of case use it.
json Placed(const std::string& name, float z) {
    return {{"template", name}, {"position", {0.f, 0.f, z}}};
}

// Level 10 lists 19 enemies: pads it with ranged ones up to `index`, then
// puts one melee enemy there.
std::vector<AssetEdit> MeleeEnemyAt(std::size_t index) {
    // The pad starts at 19 because the shipped list fills indices 0 to 18. If level 10 gains or
    // loses an enemy, this start must change with it, or the melee enemy lands on another index
    // than the caller asked for.
    const std::string file = "levels/level_10.json";
    std::vector<AssetEdit> edits;
    // For index 24 this runs for 19 to 23 and adds five ranged enemies, so the melee one below
    // lands on 24. For index 23 it adds four. An index under 19 adds none, and the melee enemy
    // then lands on 19.
    for (std::size_t i = 19; i < index; ++i)
        edits.push_back(AssetEdit::Set(file, "/enemies/-", Placed("gunman", -140.f)));
    // A JSON pointer ending in "-" names the place after the last element, so each of these edits
    // appends. Their order in the vector is therefore their order in the level, and the melee
    // enemy must be the last one pushed.
    edits.push_back(AssetEdit::Set(file, "/enemies/-", Placed("robber", -140.f)));
    return edits;
}

// One row of the table: the edits that break a copy of the assets, and what the resulting error
// must report. Rows are filled by position, so a new field in the middle would shift the values in
// every row.
struct Case {
    const char* what;
    std::vector<AssetEdit> edits;
    // Compared for equality, so an empty entry or field is a demand that the error leaves it
    // empty, as when a whole file is missing. Only the value below treats empty as unchecked.
    std::string file, entry, field;
    std::string value;               // part of AssetError::Value(); empty: not checked
    std::vector<std::string> words;  // further text the message must hold
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid for the loop that walks it.
const std::vector<Case>& Cases() {
    // List positions in the pointers count from 0 while tier names count from 1: /bodies/3 is
    // cop_tier4 and /bodies/6 is cop_tier7. A bonus appended to level 10 is reported as
    // bonuses[3], so that row relies on three shipped bonuses there, which already add the full 15
    // units.
    static const std::vector<Case> cases = {
        {"enemy health given as a string",
         {AssetEdit::Set("enemies.json", "/enemies/brute/health", "lots")},
         "enemies.json",
         "brute",
         "health",
         "\"lots\"",
         {"expected a number"}},
        {"enemy health missing",
         {AssetEdit::Erase("enemies.json", "/enemies/boss/health")},
         "enemies.json",
         "boss",
         "health",
         "",
         {"missing"}},
        {"bone role that is not a body part",
         {AssetEdit::Set("skeletons.json", "/humanoid/bones/3/role", "armLeft")},
         "skeletons.json",
         "humanoid.bones[3]",
         "role",
         "\"armLeft\"",
         {"expected one of"}},
        {"bones' angular drag past 1",
         {AssetEdit::Set("skeletons.json", "/humanoid/angularDrag", 2.5)},
         "skeletons.json",
         "humanoid",
         "angularDrag",
         "2.5",
         {"out of range"}},
        {"two bones with one role",
         {AssetEdit::Set("skeletons.json", "/humanoid/bones/3/role", "head")},
         "skeletons.json",
         "humanoid.bones[3]",
         "role",
         "\"head\"",
         {"earlier bone"}},
        {"unknown field on a trap",
         {AssetEdit::Set("traps.json", "/hammer/speeed", 3)},
         "traps.json",
         "hammer",
         "speeed",
         "3",
         {"unknown field"}},
        {"unknown field deep inside a trap's motion",
         {AssetEdit::Set("traps.json", "/spinner/parts/2/motion/speeed", 3)},
         "traps.json",
         "spinner.parts[2]/Rotor.motion",
         "speeed",
         "3",
         {"unknown field"}},
        {"unit weapon that weapons.json lacks",
         {AssetEdit::Set("bodies.json", "/bodies/3/weapon", "laser")},
         "bodies.json",
         "cop_tier4",
         "weapon",
         "\"laser\"",
         {"weapons.json"}},
        {"skeletons.json missing",
         {AssetEdit::RemoveFile("skeletons.json")},
         "skeletons.json",
         "",
         "",
         "",
         {"missing"}},
        {"bone without a collider",
         {AssetEdit::Erase("skeletons.json", "/humanoid/bones/2/collider")},
         "skeletons.json",
         "humanoid.bones[2]",
         "collider",
         "",
         {"ragdoll"}},
        {"hit probability above 100 percent",
         {AssetEdit::Set("weapons.json", "/pistol/hitProbability", 140)},
         "weapons.json",
         "pistol",
         "hitProbability",
         "140",
         {"out of range"}},
        {"hit probability below 0 percent",
         {AssetEdit::Set("weapons.json", "/shotgun/hitProbability", -1)},
         "weapons.json",
         "shotgun",
         "hitProbability",
         "-1",
         {"out of range"}},
        {"a free purchase (price unit 0)",
         {AssetEdit::Set("game.json", "/wallet/basePrice", 0)},
         "game.json",
         "wallet",
         "basePrice",
         "0",
         {"out of range"}},
        {"negative starting money",
         {AssetEdit::Set("game.json", "/wallet/moneysCount", -100)},
         "game.json",
         "wallet",
         "moneysCount",
         "-100",
         {"out of range"}},
        {"level naming a trap traps.json lacks",
         {AssetEdit::Set("levels/level_02.json", "/traps/0/template", "sawblade")},
         "levels/level_02.json",
         "level_02.traps[0]",
         "template",
         "\"sawblade\"",
         {"traps.json"}},
        {"level bonuses adding 16 units",
         {AssetEdit::Set("levels/level_10.json", "/bonuses/-", Placed("plus1", -20.f))},
         "levels/level_10.json",
         "level_10.bonuses[3]",
         "template",
         "\"plus1\"",
         {"16", "15"}},
        {"melee enemy past the 24 battle-grid points",
         MeleeEnemyAt(24),
         "levels/level_10.json",
         "level_10.enemies[24]",
         "template",
         "\"robber\"",
         {"24"}},
        {"tier health equal to the tier below",
         {AssetEdit::Set("bodies.json", "/bodies/3/health", 250)},
         "bodies.json",
         "cop_tier4",
         "health",
         "250",
         {"above the tier below"}},
        {"tier health falling",
         {AssetEdit::Set("bodies.json", "/bodies/6/health", 700)},
         "bodies.json",
         "cop_tier7",
         "health",
         "700",
         {"above the tier below"}},
        {"trap sensor with a body but nothing to follow",
         {AssetEdit::Erase("traps.json", "/crusher/parts/2/sensor/follow")},
         "traps.json",
         "crusher.parts[2]",
         "body",
         "",
         {"follows"}},
        {"a tutorial stroke of no frames",
         {AssetEdit::Set("tutorial.json", "/moveFrameCount", 0)},
         "tutorial.json",
         "tutorial",
         "moveFrameCount",
         "0",
         {}},
        {"a running-hint point off the reference screen",
         {AssetEdit::Set("tutorial.json", "/runningHint/end", json::array({300, 250}))},
         "tutorial.json",
         "runningHint",
         "end",
         "300",
         {"reference screen"}},
        {"trap sensor following a part that does not exist",
         {AssetEdit::Set("traps.json", "/crusher/parts/2/sensor/follow", "Plait")},
         "traps.json",
         "crusher/PlateSensor.sensor",
         "follow",
         "\"Plait\"",
         {}},
    };
    return cases;
}

// Runs the rows one after another, each expecting LoadGameAssets to throw an AssetError. Checks
// are non-fatal, so one wrong message does not hide the rows after it. An exception of another
// type is not caught here and ends the whole test as a failure.
TEST(AssetLoadErrors, NameTheFileEntryFieldAndValue) {
    for (const Case& c : Cases()) {
        // Adds the row's description to each failure below; without it a failed comparison would
        // not tell which row it came from.
        SCOPED_TRACE(c.what);
        // A fresh copy per row keeps one row's fault from reaching the next, where the loader
        // might stop at the older fault first.
        AssetCopy copy;
        // Applied in the order listed, which the appending edits of MeleeEnemyAt depend on.
        for (const auto& e : c.edits) copy.Apply(e);
        try {
            content::LoadGameAssets(copy.Root());
            // Reached only when the load returned normally, which means the broken asset was
            // accepted.
            ADD_FAILURE() << "loaded without an error";
        } catch (const content::AssetError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.File(), c.file) << message;
            EXPECT_EQ(e.Entry(), c.entry) << message;
            EXPECT_EQ(e.Field(), c.field) << message;
            if (!c.value.empty()) {
                // A substring is enough because the reported value may be larger than the faulty
                // part: the running-hint row expects 300 out of the pair 300, 250.
                EXPECT_NE(e.Value().find(c.value), std::string::npos) << e.Value();
            }
            // What reaches the designer is the message: it carries all of it.
            for (const std::string& part : {c.file, c.entry, c.field, c.value})
                EXPECT_NE(message.find(part), std::string::npos) << "'" << part << "' in: " << message;
            // These hold the hint on how to mend the data, such as the file that lacks a name or
            // the limit that was passed. A row with an empty list adds no demand here.
            for (const auto& w : c.words)
                EXPECT_NE(message.find(w), std::string::npos) << "'" << w << "' in: " << message;
        }
    }
}

// The limits themselves are allowed: no off-by-one rejects good data.
TEST(AssetLoadErrors, ValuesAtTheLimitsLoad) {
    // Each row sits right beside a rejected one in Cases(): melee index 23 against 24, price unit
    // 1 against 0, one frame against none, and 5 + 5 + 5 = 15 bonus units against 16. No error is
    // expected, so a row needs only its description and edits.
    const struct {
        const char* what;
        std::vector<AssetEdit> edits;
    } cases[] = {
        {"melee enemy on the last battle-grid point", MeleeEnemyAt(23)},
        {"a price unit of 1 and no reward",
         {AssetEdit::Set("game.json", "/wallet/basePrice", 1),
          AssetEdit::Set("game.json", "/wallet/baseRevard", 0)}},
        {"hit probability of 0 and of 100",
         {AssetEdit::Set("weapons.json", "/pistol/hitProbability", 0),
          AssetEdit::Set("weapons.json", "/shotgun/hitProbability", 100)}},
        {"a tutorial stroke of one frame", {AssetEdit::Set("tutorial.json", "/moveFrameCount", 1)}},
        {"a level's bonuses adding exactly 15 units",
         {AssetEdit::Set(
             "levels/level_01.json", "/bonuses",
             json::array({Placed("plus5", -10.f), Placed("plus5", -20.f), Placed("plus5", -30.f)}))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Again one copy per row, so that a load is judged on its own edits alone.
        AssetCopy copy;
        for (const auto& e : c.edits) copy.Apply(e);
        try {
            content::GameAssetsRef assets = content::LoadGameAssets(copy.Root());
            // Not throwing is not enough: the edited folder must still yield all ten levels.
            // Shipping another level means raising this number.
            EXPECT_EQ(assets->levels.size(), 10u);
        } catch (const content::AssetError& e) {
            // Reports the loader's own message, which names the rejected field, and lets the
            // remaining rows run.
            ADD_FAILURE() << e.what();
        }
    }
}

}  // namespace
}  // namespace content_test
