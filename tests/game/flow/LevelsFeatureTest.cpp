// Level start-up: fresh launch versus reload, reading progress, and the
// order of the level announcements, on the real game scene.
#include <gtest/gtest.h>

#include "game/flow/LevelsFeature.h"
#include "game/flow/ProgressKeys.h"
#include "game/squad/CharactersFeature.h"
#include "support/GameFixture.h"

using game::EnumLevelState;
using game::LevelsFeature;
using testing_support::GameFixture;

namespace {
// Load requests and state changes go into one list, so their order against each other can be
// checked. The value is the template index for a load and the enum's number for a state.
struct Announcement {
    std::string what;
    int value;
};
}  // namespace

// Each case starts with a stored level count of 5, so a 0 afterwards means it was reset and a 5
// that it was kept. No frame is stepped: both keys must be settled by the time Start returns.
TEST(NewSession, FreshLaunchResetsLevelCountReloadOnlyClearsTheMarker) {
    struct Case {
        const char* name;
        std::optional<int> reload;
        int levelCountAfter;
        int reloadAfter;
    } cases[] = {
        {"fresh install", std::nullopt, 0, 0},
        {"plain launch", 0, 0, 0},
        {"after a loss (or an interrupted reload)", -1, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture f;
        game::keys::LevelCount.Write(f.store, 5);
        // With nullopt the key stays absent. Absent and a stored 0 are separate cases that must
        // both count as a fresh launch; only -1 marks a reload.
        if (c.reload) game::keys::Reload.Write(f.store, *c.reload);
        f.session->Start();
        EXPECT_EQ(game::keys::LevelCount.Read(f.store), c.levelCountAfter);
        EXPECT_EQ(game::keys::Reload.Read(f.store), c.reloadAfter);
    }
}

TEST(LoadData, FreshInstallPlaysTemplateZeroWithTheDefaultSquad) {
    GameFixture f;
    f.session->Start();
    auto* levels = f.Find<LevelsFeature>();
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->state, EnumLevelState::None) << "nothing is announced before the first frame";
    f.session->Step();
    EXPECT_EQ(levels->state, EnumLevelState::Lobby);
    EXPECT_EQ(levels->completeLevelsCount, 0);
    // The pointers are compared, not the contents: an equal list in its own allocation would fail
    // here. A change made through one of the two names therefore shows up in the other.
    EXPECT_EQ(levels->savedCharactersIndex.get(), levels->defaultCharctersIndex.get())
        << "a new player's squad is the default list itself, not a copy";
    EXPECT_EQ(f.Find<game::CharactersFeature>()->charactersWeaponForce, 1);
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "CompleteLevelsCount= 0"));
}

TEST(LoadData, StoredPowerLevelSetsTheWeaponForceFromOneUp) {
    // Absent, 0 and 1 all give a force of 1; from 2 up the stored number is used as it is, so 7
    // stays 7.
    const std::pair<std::optional<int>, int> cases[] = {{std::nullopt, 1}, {0, 1}, {1, 1}, {2, 2}, {7, 7}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored ? std::to_string(*stored) : "absent");
        GameFixture f;
        if (stored) game::keys::CurrentPowerLevel.Write(f.store, *stored);
        f.session->Start();
        f.session->Step();
        EXPECT_EQ(f.Find<game::CharactersFeature>()->charactersWeaponForce, expected);
    }
}

TEST(LoadData, SavedSquadIsReadEntryByEntryWithMissingOrBadEntriesAsTierOne) {
    GameFixture f;
    // The value -1 is also what a won level leaves in this key. Without any saved keys the squad
    // is the default list, as the fresh install test shows.
    game::keys::GameSaved.Write(f.store, -1);
    // The count decides how many entries are read. Entry 2 is left unwritten on purpose, to make a
    // gap inside the counted range.
    game::keys::CharactersCount.Write(f.store, 5);
    game::keys::CharactersIndex.Write(f.store, 0, 3);
    game::keys::CharactersIndex.Write(f.store, 1, 6);
    game::keys::CharactersIndex.Write(f.store, 3, 2);
    game::keys::CharactersIndex.Write(f.store, 4, 7);  // past the top tier
    game::keys::CharactersIndex.Write(f.store, 5, 5);  // beyond the count: ignored
    game::keys::CompleteLevels.Write(f.store, 1);
    f.session->Start();
    f.session->Step();
    auto* levels = f.Find<LevelsFeature>();
    // Five entries are read: 3 and 6 as stored, 0 for the absent entry 2, 2 as stored, and 0 for
    // entry 4, whose 7 is no tier. A bad entry is replaced in its place, so the ones after it keep
    // their positions. Entry 5 lies past the count and adds nothing.
    EXPECT_EQ(*levels->savedCharactersIndex, (std::vector<int>{3, 6, 0, 2, 0}));
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "\"CharactersIndex4\" = 7 is not a unit tier"));
    EXPECT_NE(levels->savedCharactersIndex.get(), levels->defaultCharctersIndex.get());
    EXPECT_EQ(levels->completeLevelsCount, 1);
    EXPECT_TRUE(f.log.Contains("CompleteLevelsCount= 1"));
}

TEST(LoadData, IndexOutsideTheTemplateListWraps) {
    // The count comes from the shipped levels, so the cases hold when levels are added. At least
    // two are needed, because two of the cases expect index 1 to be played.
    const int templates = static_cast<int>(testing_support::ShippedAssets()->levels.size());
    ASSERT_GE(templates, 2);
    // With 3 templates the cases read 3 -> 0, 4 -> 1, 13 -> 1 and -1 -> 2. The negative case
    // matters because a bare % in C++ gives -1 for -1 % 3, which is no valid index.
    const std::pair<int, int> cases[] = {
        {templates, 0}, {templates + 1, 1}, {4 * templates + 1, 1}, {-1, templates - 1}};
    for (const auto& [stored, played] : cases) {
        SCOPED_TRACE(stored);
        GameFixture f;
        game::keys::CompleteLevels.Write(f.store, stored);
        std::vector<int> requested;
        // Start creates the level flow and the first step raises the load request, so the
        // subscription has to be made between the two.
        f.session->Start();
        auto* levels = f.Find<LevelsFeature>();
        auto sub =
            levels->OnLoadLevel.Subscribe([&](const engine::TemplateRef&, int i) { requested.push_back(i); });
        f.session->Step();
        EXPECT_EQ(levels->completeLevelsCount, played);
        // Comparing with a list of one element checks two things: the request carries the wrapped
        // index, and it is raised exactly once.
        EXPECT_EQ(requested, std::vector<int>{played});
        EXPECT_EQ(levels->state, EnumLevelState::Lobby);
    }
}

TEST(LoadLevel, LoadRequestComesBeforeTheLobbyAnnouncement) {
    GameFixture f;
    f.session->Start();
    auto* levels = f.Find<LevelsFeature>();
    std::vector<Announcement> seen;
    auto a = levels->OnLoadLevel.Subscribe([&](const engine::TemplateRef& t, int i) {
        seen.push_back({"load " + t->name, i});
    });
    auto b = levels->OnStateChanged.Subscribe([&](EnumLevelState s) { seen.push_back({"state", int(s)}); });
    f.session->Step();
    // This has to be an ASSERT, since the lines below index into both entries. It also shows that
    // the first frame announces nothing else.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].what, "load " + levels->levelsPrefabs[0]->name);
    EXPECT_EQ(seen[0].value, 0);
    EXPECT_EQ(seen[1].what, "state");
    EXPECT_EQ(seen[1].value, int(EnumLevelState::Lobby));
}

TEST(LoadLevel, EmptyTemplateListStillReachesLobby) {
    // The levels are cleared in a copy, so the shipped assets that other tests read keep theirs.
    auto assets = std::make_shared<content::GameAssets>(*testing_support::ShippedAssets());
    assets->levels.clear();
    GameFixture f(assets);
    f.session->Start();
    auto* levels = f.Find<LevelsFeature>();
    int loads = 0;
    auto sub = levels->OnLoadLevel.Subscribe([&](const engine::TemplateRef&, int) { ++loads; });
    f.session->Step();
    // With no template there is nothing to ask for, and an index wrapped by a count of zero would
    // be undefined. The request is left out, yet the lobby is still announced.
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(levels->state, EnumLevelState::Lobby);
}

TEST(ChangeState, AnnouncesEveryCallAlsoForTheSameState) {
    GameFixture f;
    f.session->Start();
    f.session->Step();
    auto* levels = f.Find<LevelsFeature>();
    std::vector<EnumLevelState> seen;
    // Subscribed after the first frame, so the lobby announcement of the start-up is not in the
    // list.
    auto sub = levels->OnStateChanged.Subscribe([&](EnumLevelState s) { seen.push_back(s); });
    levels->ChangeState(EnumLevelState::Fight);
    levels->ChangeState(EnumLevelState::Fight);
    levels->ChangeState(EnumLevelState::Running);
    // Fight appears twice: a call is not compared with the current state, so listeners must cope
    // with hearing the same state again.
    EXPECT_EQ(seen, (std::vector<EnumLevelState>{EnumLevelState::Fight, EnumLevelState::Fight,
                                                 EnumLevelState::Running}));
    EXPECT_EQ(levels->state, EnumLevelState::Running);
}
