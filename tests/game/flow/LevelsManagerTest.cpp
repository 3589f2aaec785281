// Winning and losing levels: the frame timeline, the progress save, the
// reload after a loss and the enemies' dance.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/flow/ProgressKeys.h"
#include "support/LevelWorld.h"

using game::EnumLevelState;
using testing_support::LevelWorld;
namespace keys = game::keys;

namespace {
// Records what the level flow announces, with the frame it happened in.
struct Timeline {
    // The handlers capture this, so a Timeline has to stay where it was built; a copy or a moved
    // object would not receive the entries. Anything announced before it is built is missing from
    // the list, which lets a test leave the start-up out.
    explicit Timeline(LevelWorld& w) : world(w) {
        auto& l = w.Levels();
        subs.push_back(l.OnStateChanged.Subscribe(
            [this](EnumLevelState s) { Add("state " + std::string(game::ToString(s))); }));
        subs.push_back(l.OnLoadLevel.Subscribe(
            [this](const engine::TemplateRef&, int i) { Add("load " + std::to_string(i)); }));
        subs.push_back(l.OnLevelLoadedAndInit.Subscribe([this] { Add("loaded"); }));
        subs.push_back(l.OnSaved.Subscribe([this] { Add("saved"); }));
        subs.push_back(l.OnLevelComplete.Subscribe([this] { Add("complete"); }));
        subs.push_back(l.OnLevelFailed.Subscribe([this] { Add("failed"); }));
        subs.push_back(
            w.Characters().OnSpawnCharactersAtStart.Subscribe([this](std::vector<int>&) { Add("spawn"); }));
    }
    // An entry reads like "502 saved". Something raised between two steps carries the number of
    // the frame that just ended.
    void Add(std::string what) {
        entries.push_back(std::to_string(world.scene.GetTime().frameCount) + " " + what);
    }
    LevelWorld& world;
    std::vector<engine::Subscription> subs;
    std::vector<std::string> entries;
};

// Runs until the first level stands in the lobby.
void ReachLobby(LevelWorld& w) {
    // Two steps are needed because the lobby is announced one frame before the level is loaded and
    // its squad spawned. A failed ASSERT in here only leaves this helper; the calling test goes
    // on.
    w.Start();
    w.Step(2);
    ASSERT_EQ(w.Levels().state, EnumLevelState::Lobby);
    ASSERT_TRUE(w.Levels().currentLevel);
}
}  // namespace

TEST(LevelsManager, WinFollowsTheFrameTimeline) {
    LevelWorld w;
    ReachLobby(w);
    // At 60 frames per second this is about 8.3 s.
    w.Step(500);  // past the first level's 7 s
    engine::LogCapture log;
    Timeline t(w);
    // A weak reference is used because the object is destroyed during the test; it then reads as
    // false where a plain pointer would dangle.
    engine::Weak<engine::Object> oldLevel(w.Manager().currentLevelGO.Get());
    const auto F = w.scene.GetTime().frameCount;  // the frame that just ended
    w.Manager().WinLevel();                       // between frames: counts as frame F
    // Builds the prefix of an entry d frames after the win, so the expected lists do not depend on
    // how many frames ran before.
    auto f = [&](int d) { return std::to_string(F + d) + " "; };
    // All three are announced inside the WinLevel call, before any further frame: first the state,
    // then the save, then the completion.
    EXPECT_EQ(t.entries,
              (std::vector<std::string>{f(0) + "state LevelComplete", f(0) + "saved", f(0) + "complete"}));
    w.Step();  // F+1
    EXPECT_FALSE(oldLevel) << "the old level is removed at the end of F+1";
    w.Step();  // F+2
    w.Step();  // F+3
    // F+1 adds no entry, it only removes the old level. The new one is requested in F+2, just
    // before the lobby is announced, and is loaded in F+3, where the squad spawns after it.
    // Listeners to the lobby state can therefore not count on the new level being there.
    EXPECT_EQ(t.entries, (std::vector<std::string>{f(0) + "state LevelComplete", f(0) + "saved",
                                                   f(0) + "complete", f(2) + "load 1", f(2) + "state Lobby",
                                                   f(3) + "loaded", f(3) + "spawn"}));
    // Find gives the position of a line in the capture, which began after the lobby was reached,
    // so 0 means the save is the first thing logged since.
    EXPECT_EQ(log.Find("Save Index= 1"), 0) << "logged before the load";
    EXPECT_GT(log.Find("Load level 1"), log.Find("Save Index= 1"));
    EXPECT_EQ(w.Manager().currentLevelIndex, 1);
    EXPECT_TRUE(w.Merge().GetObject().ActiveSelf()) << "the board is on again";
    auto* text = w.Levels().levelTxt.Get();
    // The text shows the stored level number plus one: the win stored 1.
    EXPECT_EQ(text->text, "Level 2");

    // Wins are refused until 7 s after the new level appeared.
    w.Manager().WinLevel();
    EXPECT_EQ(keys::LevelNumber.Read(w.store), 1);
    // Seven seconds are 420 frames. After 418 the win is still refused and the number stays 1;
    // three more make 421, and the next win is taken. The small margin on both sides keeps the
    // test clear of rounding at the exact limit.
    w.Step(7 * 60 - 2);
    w.Manager().WinLevel();
    EXPECT_EQ(keys::LevelNumber.Read(w.store), 1);
    w.Step(3);
    w.Manager().WinLevel();
    EXPECT_EQ(keys::LevelNumber.Read(w.store), 2);
}

TEST(LevelsManager, TwoWinsInOneFrameSaveOnce) {
    LevelWorld w;
    ReachLobby(w);
    w.Step(430);
    const int writesBefore = w.store.WriteCount();
    w.Manager().WinLevel();
    // The writes of one save are measured instead of fixed, so the test holds when a save gains or
    // loses a key. The second win must add none.
    const int oneSave = w.store.WriteCount() - writesBefore;
    w.Manager().WinLevel();
    EXPECT_EQ(w.store.WriteCount() - writesBefore, oneSave);
    EXPECT_EQ(keys::CompleteLevels.Read(w.store), 1);
    EXPECT_EQ(keys::LevelNumber.Read(w.store), 1);
}

TEST(LevelsManager, SaveWritesTheSquadWithKeptDeadUnitsLast) {
    LevelWorld w;
    // Set before the world starts, since the squad is spawned on the way to the lobby. The roster
    // then reads {1, 0, 2}, the default list back to front, and the save follows the roster's
    // order.
    w.defaultSquad = {2, 0, 1};
    ReachLobby(w);
    ASSERT_EQ(w.Roster(), (std::vector<int>{1, 0, 2}));
    // Two dead units the squad keeps (their bodies stay in the level until it goes).
    auto& chars = w.Characters();
    // Tiers 4 and 5 do not occur among the living units, so their places in the saved list show
    // that the dead come after the living.
    for (int tier : {4, 5}) {
        engine::Object& dead =
            w.scene.Instantiate(*w.bodies[static_cast<std::size_t>(tier)], w.Manager().currentLevelGO.Get());
        chars.charactersForSave.emplace_back(dead.GetComponent<game::CharacterRefs>());
    }
    w.Manager().WinLevel();
    EXPECT_EQ(keys::GameSaved.Read(w.store), -1);
    // Three living units and two kept dead ones.
    EXPECT_EQ(keys::CharactersCount.Read(w.store), 5);
    std::vector<int> saved;
    for (int i = 0; i < 5; ++i) saved.push_back(keys::CharactersIndex.Read(w.store, i));
    EXPECT_EQ(saved, (std::vector<int>{1, 0, 2, 4, 5}));
    // The save empties the list. Units left in it would be written again with the next win,
    // although their bodies went away with the old level.
    EXPECT_TRUE(chars.charactersForSave.empty());

    // The next level spawns exactly that squad: saved position i on cell i.
    w.Step(3);
    // Three steps, because the spawn happens in the third frame after a win. The board has nine
    // cells and -1 stands for an empty one.
    EXPECT_EQ(w.Board(), (std::vector<int>{1, 0, 2, 4, 5, -1, -1, -1, -1}));
}

TEST(LevelsManager, TemplateIndexWrapsAndCountsLoops) {
    struct Case {
        int templates;
        int startIndex;
        int savedIndex;
        int loops;
    } cases[] = {{3, 0, 1, 0}, {3, 1, 2, 0}, {3, 2, 0, 1}, {1, 0, 0, 1}};
    // The saved index is (start + 1) % templates, and a loop is counted when it comes back to 0.
    // With 3 templates, 1 gives 2 and no loop, while 2 gives 0 and one loop. With a single
    // template the first win already closes a loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.templates) + "/" + std::to_string(c.startIndex));
        LevelWorld w(c.templates);
        // Both keys are written before the start, because the progress is read while the game
        // starts up.
        keys::CompleteLevels.Write(w.store, c.startIndex);
        keys::LevelNumber.Write(w.store, 7);
        engine::LogCapture log;
        ReachLobby(w);
        w.Manager().WinLevel();
        EXPECT_EQ(keys::CompleteLevels.Read(w.store), c.savedIndex);
        EXPECT_EQ(keys::LevelLoopsCount.Read(w.store), c.loops);
        EXPECT_EQ(keys::LevelNumber.Read(w.store), 8) << "the level number never wraps";
        // The fresh launch set this count to 0 and the single win raised it to 1, independent of
        // the level number.
        EXPECT_EQ(keys::LevelCount.Read(w.store), 1);
        EXPECT_TRUE(log.Contains("Save Index= " + std::to_string(c.savedIndex)));
        w.Step(3);
        EXPECT_EQ(w.Manager().currentLevelIndex, c.savedIndex);
        EXPECT_EQ(w.Levels().levelTxt->text, "Level 9");
    }
}

TEST(LevelsManager, LossReloadsTheSameLevelAndTouchesNoProgress) {
    LevelWorld w;
    w.SaveSquad({3, 1});
    keys::CompleteLevels.Write(w.store, 1);
    keys::LevelNumber.Write(w.store, 4);
    ReachLobby(w);
    // Written only now, because a fresh launch resets this count to 0. The reload after the loss
    // must leave it at 2.
    keys::LevelCount.Write(w.store, 2);
    // Taken after the start-up, so that whatever the launch itself writes is already in it.
    const auto before = w.store.List();

    engine::LogCapture log;
    Timeline t(w);
    w.Manager().LoseLevel();
    w.Manager().LoseLevel();  // ignored
    EXPECT_EQ(log.Count("Lose level!"), 1);
    EXPECT_EQ(keys::Ads.Read(w.store), 1);
    EXPECT_EQ(keys::Reload.Read(w.store), 0) << "the marker waits 0.1 s";
    // A loss announces only its failure. Unlike a win it changes no state and saves nothing.
    ASSERT_EQ(t.entries.size(), 1u);
    EXPECT_NE(t.entries[0].find("failed"), std::string::npos);
    const int loadsBefore = w.scene.SceneLoadCount();
    // Five frames are about 0.083 s, just short of the 0.1 s. Two more make about 0.117 s, by
    // which time the scene has been loaded again.
    w.Step(5);
    EXPECT_EQ(keys::Reload.Read(w.store), 0) << "still before 0.1 s";
    w.Step(2);
    EXPECT_EQ(w.scene.SceneLoadCount(), loadsBefore + 1);
    // The reloaded scene needs the same two frames as a first start to reach its lobby with a
    // level and a squad.
    w.Step(2);
    // The new scene consumed the marker and kept the session counter.
    EXPECT_EQ(keys::Reload.Read(w.store), 0);
    // Also proves that the marker was set in between, though the test never sees it: a start
    // without it would have reset the count to 0.
    EXPECT_EQ(keys::LevelCount.Read(w.store), 2);
    EXPECT_EQ(w.Manager().currentLevelIndex, 1);
    EXPECT_FALSE(w.Manager().isLoseLEvel);
    EXPECT_EQ(w.Board(), (std::vector<int>{3, 1, -1, -1, -1, -1, -1, -1, -1}));
    // Only these keys are compared, not the whole store, because a loss does write others, such as
    // the ads counter.
    for (const char* key :
         {"CompleteLevels", "levelNumber", "CharactersCount", "GameSaved", "CharactersIndex0"}) {
        auto match = [&](const engine::StoreEntry& x) { return x.key == key; };
        auto old = std::find_if(before.begin(), before.end(), match);
        auto now = w.store.List();
        auto cur = std::find_if(now.begin(), now.end(), match);
        ASSERT_NE(old, before.end()) << key;
        ASSERT_NE(cur, now.end()) << key;
        EXPECT_EQ(old->value, cur->value) << key;
    }
}

TEST(LevelsManager, EnemiesDanceOnePerFrameWhenTheSquadIsGone) {
    // One template with three enemies, enough to tell a dance that spreads frame by frame from one
    // that starts for all at once.
    LevelWorld w(1, 3);
    ReachLobby(w);
    auto& enemies = *w.Enemies().enemies;
    ASSERT_EQ(enemies.size(), 3u);
    EXPECT_EQ(w.Enemies().enemies.get(), w.Levels().currentLevel->enemies.get()) << "one list, two names";
    std::vector<EnumLevelState> states;
    auto sub = w.Levels().OnStateChanged.Subscribe([&](EnumLevelState s) { states.push_back(s); });
    // Every enemy starts out fighting, so the check below can see the flag being cleared.
    for (auto& e : enemies) e->animator->SetBool("IsFight", true);

    w.Characters().AllCharactersIsDead.Raise();
    EXPECT_EQ(states, std::vector<EnumLevelState>{EnumLevelState::FinalDance});
    auto dancing = [&] {
        int n = 0;
        for (auto& e : enemies) n += e->animator->GetBool("IsFinalDance") ? 1 : 0;
        return n;
    };
    // The raise announces the state and prepares the first enemy within the call: its animator is
    // off, its fight flag cleared and its heading turned to 0. The dance flag follows only with
    // the next frame.
    EXPECT_EQ(dancing(), 0);
    EXPECT_FALSE(enemies[0]->animator->IsEnabled());
    EXPECT_FALSE(enemies[0]->animator->GetBool("IsFight"));
    EXPECT_NEAR(enemies[0]->GetObject().Euler().y, 0.f, 1e-3f);
    // After frame n exactly n enemies dance, so the last of the three joins in frame 3.
    for (int frame = 1; frame <= 3; ++frame) {
        w.Step();
        EXPECT_EQ(dancing(), frame);
    }
    // The end state of the last enemy: its body no longer reacts to forces and its animator runs,
    // so that the dance can play.
    EXPECT_TRUE(enemies[2]->rigidBody->IsKinematic());
    EXPECT_TRUE(enemies[2]->animator->IsEnabled());
    // A second wipe-out announcement does not announce the state again.
    w.Characters().AllCharactersIsDead.Raise();
    EXPECT_EQ(states.size(), 1u);
}
