// Broken asset folders stop start-up with status 2 and a message a designer
// can act on: file, entry, field and value.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
// A copy of the shipped assets with one file (game.json unless told) edited by fn.
void CopyAssets(const TempDir& d, const std::function<void(nlohmann::json&)>& fn,
                const std::string& file = "game.json") {
    // The target must be new: with these options the copy reports an error for files that already
    // exist.
    std::filesystem::copy(MP_TEST_ASSETS_DIR, d.File("assets"), std::filesystem::copy_options::recursive);
    const std::string path = d.File("assets/" + file);
    // Parsing and writing back changes the file's layout, but its content differs only by what fn
    // does.
    auto doc = nlohmann::json::parse(ReadFile(path));
    fn(doc);
    WriteFile(path, doc.dump(2));
}
}  // namespace

TEST(AssetErrors, NameFileEntryFieldAndValue) {
    // Each case makes one edit and lists the pieces of text that the error output must contain.
    // Cases outside game.json give their file as the last member.
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        std::vector<std::string> mentions;
        std::string file = "game.json";
    } cases[] = {
        {"wrong type",
         [](auto& j) { j["gameSettings"]["charactersSpeed"] = "fast"; },
         {"game.json", "gameSettings", "charactersSpeed", "\"fast\""}},
        {"missing field",
         [](auto& j) { j["gameSettings"].erase("squadCenterBounds"); },
         {"game.json", "gameSettings", "squadCenterBounds", "missing"}},
        {"unknown field",
         [](auto& j) { j["characters"]["saveTier"] = 2; },
         {"game.json", "characters", "saveTier", "unknown"}},
        {"tier out of range",
         [](auto& j) {
             // The braces become the JSON array [0, 9].
             j["levels"]["defaultCharctersIndex"] = {0, 9};
         },
         {"game.json", "levels", "defaultCharctersIndex", "9"}},
        {"squad larger than the board",
         [](auto& j) { j["levels"]["defaultCharctersIndex"] = std::vector<int>(10, 0); },
         {"defaultCharctersIndex", "9 board cells"}},
        {"missing level template",
         [](auto& j) { j["levels"]["levelsPrefabs"].push_back("level_99"); },
         {"levelsPrefabs", "level_99"}},
        {"volume out of range",
         [](auto& j) { j["saveAndLoadData"]["data"]["trackVolumeInPercent"] = 140; },
         {"saveAndLoadData.data", "trackVolumeInPercent", "140"}},
        {"enemy health as a string",
         [](auto& j) { j["enemies"]["brute"]["health"] = "lots"; },
         {"enemies.json", "brute", "health", "\"lots\""},
         "enemies.json"},
        {"level naming a trap that does not exist",
         [](auto& j) { j["traps"][0]["template"] = "sawblade"; },
         {"levels/level_02.json", "level_02.traps[0]", "template", "\"sawblade\""},
         "levels/level_02.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case keeps one edit from leaking into the next and gives
        // CopyAssets an empty target.
        TempDir d;
        CopyAssets(d, c.edit, c.file);
        // Both the check alone and a real start limited to one frame must refuse the same folder
        // with the same details.
        for (const auto& mode : {std::vector<std::string>{"--validate-assets"},
                                 std::vector<std::string>{"--headless", "--frames", "1"}}) {
            std::vector<std::string> args = mode;
            // The data folder also lies in the temporary folder, so runs of different cases do not
            // share it.
            args.insert(args.end(), {"--assets", d.File("assets"), "--data-dir", d.File("data")});
            auto r = RunGame(args);
            EXPECT_EQ(r.exitStatus, 2) << r.err;
            // Expectations do not stop the test, so one run shows every missing piece. Values such
            // as "fast" are searched with their quotes, so the message has to show them as
            // strings.
            for (const auto& m : c.mentions)
                EXPECT_NE(r.err.find(m), std::string::npos) << m << " in: " << r.err;
        }
    }
}

TEST(AssetErrors, MissingOrMalformedGameFile) {
    TempDir d;
    std::filesystem::create_directories(d.File("assets"));
    // This run must come before the write below, while the folder is still empty.
    auto missing = RunGame({"--validate-assets", "--assets", d.File("assets")});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.err.find("game.json"), std::string::npos);
    // The text breaks off where a value is due, so the file exists but cannot be parsed.
    WriteFile(d.File("assets/game.json"), "{ \"gameSettings\": ");
    auto malformed = RunGame({"--validate-assets", "--assets", d.File("assets")});
    EXPECT_EQ(malformed.exitStatus, 2);
    EXPECT_NE(malformed.err.find("malformed JSON"), std::string::npos);
}

TEST(AssetErrors, ShippedAssetsAreValid) {
    // No folder is named on this command line, unlike in ValidationListsEveryLevel.
    auto r = RunGame({"--validate-assets"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
}

// The check lists every level of game.json, in order, with what its file places.
TEST(AssetErrors, ValidationListsEveryLevel) {
    auto r = RunGame({"--validate-assets", "--assets", MP_TEST_ASSETS_DIR});
    // Stops here on failure, since comparing the listing of a failed check would only add noise.
    ASSERT_EQ(r.exitStatus, 0) << r.err;
    const std::string assets = MP_TEST_ASSETS_DIR;
    // The expected lines are built straight from the JSON files, so a level added to the assets is
    // covered without editing this test.
    const auto names = nlohmann::json::parse(ReadFile(assets + "/game.json"))["levels"]["levelsPrefabs"];
    std::vector<std::string> expected;
    for (const auto& n : names) {
        const std::string name = n.get<std::string>();
        const auto level = nlohmann::json::parse(ReadFile(assets + "/levels/" + name + ".json"));
        // A level may leave a list out, which counts as 0. The contains check is needed because
        // operator[] on a const json object requires the key to exist.
        auto count = [&](const char* list) { return level.contains(list) ? level[list].size() : 0u; };
        std::ostringstream line;
        // The length goes through float and default stream formatting, so 40.0 is expected as 40;
        // the program's listing must match that text exactly.
        line << name << ": enemies " << count("enemies") << ", traps " << count("traps") << ", bonuses "
             << count("bonuses") << ", course length " << level["courseLength"].get<float>();
        expected.push_back(line.str());
    }
    std::vector<std::string> listed;
    // Keeps only lines that begin with level_, so other output does not disturb the comparison. A
    // level named without that prefix would be expected but never listed, and the test would fail.
    std::istringstream out(r.out);
    for (std::string line; std::getline(out, line);)
        if (line.rfind("level_", 0) == 0) listed.push_back(line);
    // Comparing whole vectors also catches a wrong order, a missing level or one listed twice.
    EXPECT_EQ(listed, expected) << r.out;
    EXPECT_NE(r.out.find(std::to_string(names.size()) + " levels"), std::string::npos) << r.out;
}
