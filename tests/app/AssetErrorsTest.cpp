// Broken asset folders stop start-up with status 2 and a message a designer
// can act on: file, entry, field and value.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {
// A copy of the shipped assets with game.json edited by fn.
void CopyAssets(const TempDir& d, const std::function<void(nlohmann::json&)>& fn) {
    std::filesystem::copy(MP_TEST_ASSETS_DIR, d.File("assets"), std::filesystem::copy_options::recursive);
    auto game = nlohmann::json::parse(ReadFile(d.File("assets/game.json")));
    fn(game);
    WriteFile(d.File("assets/game.json"), game.dump(2));
}
}  // namespace

TEST(AssetErrors, NameFileEntryFieldAndValue) {
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        std::vector<std::string> mentions;
    } cases[] = {
        {"wrong type", [](auto& j) { j["gameSettings"]["charactersSpeed"] = "fast"; },
         {"game.json", "gameSettings", "charactersSpeed", "\"fast\""}},
        {"missing field", [](auto& j) { j["gameSettings"].erase("squadCenterBounds"); },
         {"game.json", "gameSettings", "squadCenterBounds", "missing"}},
        {"unknown field", [](auto& j) { j["characters"]["saveTier"] = 2; },
         {"game.json", "characters", "saveTier", "unknown"}},
        {"tier out of range", [](auto& j) { j["levels"]["defaultCharctersIndex"] = {0, 9}; },
         {"game.json", "levels", "defaultCharctersIndex", "9"}},
        {"squad larger than the board", [](auto& j) { j["levels"]["defaultCharctersIndex"] = std::vector<int>(10, 0); },
         {"defaultCharctersIndex", "9 board cells"}},
        {"missing level template", [](auto& j) { j["levels"]["levelsPrefabs"].push_back("level_99"); },
         {"levelsPrefabs", "level_99"}},
        {"volume out of range", [](auto& j) { j["saveAndLoadData"]["data"]["trackVolumeInPercent"] = 140; },
         {"saveAndLoadData.data", "trackVolumeInPercent", "140"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        CopyAssets(d, c.edit);
        for (const auto& mode : {std::vector<std::string>{"--validate-assets"},
                                 std::vector<std::string>{"--headless", "--frames", "1"}}) {
            std::vector<std::string> args = mode;
            args.insert(args.end(), {"--assets", d.File("assets"), "--data-dir", d.File("data")});
            auto r = RunGame(args);
            EXPECT_EQ(r.exitStatus, 2) << r.err;
            for (const auto& m : c.mentions) EXPECT_NE(r.err.find(m), std::string::npos) << m << " in: " << r.err;
        }
    }
}

TEST(AssetErrors, MissingOrMalformedGameFile) {
    TempDir d;
    std::filesystem::create_directories(d.File("assets"));
    auto missing = RunGame({"--validate-assets", "--assets", d.File("assets")});
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_NE(missing.err.find("game.json"), std::string::npos);
    WriteFile(d.File("assets/game.json"), "{ \"gameSettings\": ");
    auto malformed = RunGame({"--validate-assets", "--assets", d.File("assets")});
    EXPECT_EQ(malformed.exitStatus, 2);
    EXPECT_NE(malformed.err.find("malformed JSON"), std::string::npos);
}

TEST(AssetErrors, ShippedAssetsAreValid) {
    auto r = RunGame({"--validate-assets"});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
}
