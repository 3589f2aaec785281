// The stored record: version rules, unreadable text, and when it is written.
#include <gtest/gtest.h>

#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/flow/SaveAndLoadDataFeature.h"
#include "game/flow/StoredData.h"
#include "support/GameFixture.h"

using game::SaveAndLoadDataFeature;
using game::StoredData;
using testing_support::GameFixture;

namespace {
// Goes through ToJson, so the records in these tests have the very format the game writes.
std::string Record(float version, float track, float sounds, int levels) {
    StoredData d;
    d.dataVersion = version;
    d.trackVolumeInPercent = track;
    d.soundsVolumeInPercent = sounds;
    d.completeLevelsCount = levels;
    return d.ToJson();
}

// Versions 2 and 2, so that older and newer records can be told apart.
std::shared_ptr<content::GameAssets> VersionTwoAssets() {
    auto assets = std::make_shared<content::GameAssets>(*testing_support::ShippedAssets());
    assets->saveData.dataVersion = 2.f;
    assets->saveData.lastValidDataVersion = 2.f;
    // No record written by these tests holds 55, so this value shows that the authored data was
    // kept.
    assets->saveData.data.trackVolumeInPercent = 55.f;
    return assets;
}
}  // namespace

TEST(StoredData, JsonKeepsFieldOrderAndReadsBackWhatItWrites) {
    const std::string text = Record(1.5f, 40.f, 60.f, 3);
    // Position 2 is right behind the opening brace and quote: the version is the first field, and
    // the text has no white space before it.
    EXPECT_EQ(text.find("dataVersion"), 2u);
    EXPECT_LT(text.find("trackVolumeInPercent"), text.find("soundsVolumeInPercent"));
    EXPECT_LT(text.find("soundsVolumeInPercent"), text.find("completeLevelsCount"));
    auto back = StoredData::FromJson(text);
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->dataVersion, 1.5f);
    EXPECT_FLOAT_EQ(back->trackVolumeInPercent, 40.f);
    EXPECT_FLOAT_EQ(back->soundsVolumeInPercent, 60.f);
    EXPECT_EQ(back->completeLevelsCount, 3);
}

TEST(StoredData, LoadTakesRecordsFromTheOldestValidVersionOn) {
    // The oldest valid version is 2 and the limit is inclusive: 1.99 is refused, 2 is taken. There
    // is no upper limit at the game's own version, so a record of version 3 is read as well.
    const std::pair<float, bool> cases[] = {{1.f, false}, {1.99f, false}, {2.f, true}, {3.f, true}};
    for (const auto& [version, taken] : cases) {
        SCOPED_TRACE(version);
        GameFixture f(VersionTwoAssets());
        game::keys::StoredData.Write(f.store, Record(version, 20.f, 30.f, 0));
        f.session->Start();
        f.session->Step();
        auto* data = f.Find<SaveAndLoadDataFeature>();
        EXPECT_EQ(data->dataLoaded, taken);
        // A taken record brings its 20; a refused one leaves the authored 55 in place.
        EXPECT_FLOAT_EQ(data->data.trackVolumeInPercent, taken ? 20.f : 55.f);
    }
}

TEST(StoredData, UnreadableTextIsIgnoredWithAWarning) {
    // Three kinds of failure: broken syntax, valid JSON that is no object, and an object with a
    // field of the wrong type. A fraction in the integer level count belongs to the last kind. One
    // bad field makes the whole record unreadable, with no attempt to keep the rest.
    const char* cases[] = {"{not json", "[1,2,3]", "42", R"({"dataVersion":"two"})",
                           R"({"completeLevelsCount":1.5})"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        GameFixture f(VersionTwoAssets());
        game::keys::StoredData.Write(f.store, text);
        f.session->Start();
        f.session->Step();
        auto* data = f.Find<SaveAndLoadDataFeature>();
        EXPECT_FALSE(data->dataLoaded);
        EXPECT_FLOAT_EQ(data->data.trackVolumeInPercent, 55.f) << "the authored record stays";
        EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "unreadable"));
        EXPECT_EQ(f.Find<game::LevelsFeature>()->state, game::EnumLevelState::Lobby) << "play goes on";
    }
}

TEST(StoredData, WrittenOnQuitAndOnPauseOnlyOnAPhone) {
    struct Case {
        const char* name;
        engine::RuntimePlatform platform;
        bool pause;
        bool quit;
        bool written;
    } cases[] = {
        {"desktop pause", engine::RuntimePlatform::Desktop, true, false, false},
        {"android pause", engine::RuntimePlatform::Android, true, false, true},
        {"iphone pause", engine::RuntimePlatform::IPhone, true, false, true},
        {"desktop quit", engine::RuntimePlatform::Desktop, false, true, true},
        {"headless quit", engine::RuntimePlatform::Headless, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::SessionConfig config;
        config.platform = c.platform;
        GameFixture f(VersionTwoAssets(), config);
        game::keys::StoredData.Write(f.store, Record(1.f, 10.f, 10.f, 0));  // too old: not loaded
        // The record says 0 and this key says 2, so a 2 in the written record can only have come
        // from the level index.
        game::keys::CompleteLevels.Write(f.store, 2);
        f.session->Start();
        f.session->Step(2);
        if (c.pause) f.Scene().NotifyApplicationPause(true);
        if (c.quit) f.session->Quit();
        // The old record is in the store from the beginning, so there is readable text in every
        // case. Its version tells the two outcomes apart: 1 is the old record, 2 a new one.
        auto written = StoredData::FromJson(game::keys::StoredData.Read(f.store));
        ASSERT_TRUE(written);
        if (c.written) {
            EXPECT_FLOAT_EQ(written->dataVersion, 2.f) << "stamped with the container's version";
            EXPECT_EQ(written->completeLevelsCount, 2) << "the level index is copied in before writing";
            // Nothing was loaded, so the sound started at 100 % and writes its own volume.
            EXPECT_FLOAT_EQ(written->trackVolumeInPercent, 100.f);
        } else {
            EXPECT_FLOAT_EQ(written->dataVersion, 1.f) << "nothing written";
        }
    }
}

TEST(StoredData, SavingDisabledWritesNothing) {
    auto assets = VersionTwoAssets();
    assets->saveData.savingEnabled = false;
    GameFixture f(assets);
    // No record is put into the store here, so the absence of the key is enough to show that
    // nothing was written. The quit is the step that would write with saving enabled.
    f.session->Start();
    f.session->Step();
    f.session->Quit();
    EXPECT_FALSE(f.store.HasKey("StoredData"));
}
