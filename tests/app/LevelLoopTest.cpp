// The level loop through the real program: the developer switches drive a win
// or a loss, the store tool sets up a saved squad, and the dump and the store
// show what a player would come back to.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"

using testing_support::ReadFile;
using testing_support::RunGame;
using testing_support::TempDir;

namespace {
using Env = std::vector<std::pair<std::string, std::string>>;

struct GameRun {
    testing_support::ProcessResult process;
    nlohmann::json dump;
};

GameRun RunFrames(const TempDir& d, int frames, std::vector<std::string> extra = {}, const Env& env = {}) {
    std::vector<std::string> args = {"--headless", "--frames",     std::to_string(frames), "--data-dir",
                                     d.Path(),     "--dump-state", d.File("state.json")};
    args.insert(args.end(), extra.begin(), extra.end());
    testing_support::RunOptions options;
    options.env = env;
    options.deadline = std::chrono::seconds(60);  // a hung start-up fails rather than stalls the suite
    GameRun r{RunGame(args, options), {}};
    const std::string text = ReadFile(d.File("state.json"));
    if (!text.empty()) r.dump = nlohmann::json::parse(text);
    return r;
}

void StoreSet(const TempDir& d, const std::string& key, const std::string& value) {
    auto r = RunGame({"store", "set", key, value, "--data-dir", d.Path()});
    ASSERT_EQ(r.exitStatus, 0) << r.err;
}

void SaveSquad(const TempDir& d, const std::vector<int>& tiers) {
    StoreSet(d, "GameSaved", "-1");
    StoreSet(d, "CharactersCount", std::to_string(tiers.size()));
    for (std::size_t i = 0; i < tiers.size(); ++i)
        StoreSet(d, "CharactersIndex" + std::to_string(i), std::to_string(tiers[i]));
}

// Every stored key and value, as the store tool lists them.
std::map<std::string, std::string> StoreList(const TempDir& d) {
    auto r = RunGame({"store", "list", "--data-dir", d.Path()});
    EXPECT_EQ(r.exitStatus, 0) << r.err;
    std::map<std::string, std::string> out;
    std::size_t pos = 0;
    while (pos < r.out.size()) {
        const std::size_t end = r.out.find('\n', pos);
        const std::string line = r.out.substr(pos, end - pos);
        const std::size_t eq = line.find(" = ");
        if (eq != std::string::npos) out[line.substr(0, eq)] = line.substr(eq + 3);
        pos = end == std::string::npos ? r.out.size() : end + 1;
    }
    return out;
}

// Cell tiers as the dump shows them (1..7, 0 for a free cell).
std::vector<int> Board(const nlohmann::json& dump) {
    std::vector<int> out;
    for (const auto& c : dump.at("board")) out.push_back(c.is_null() ? 0 : c.get<int>());
    return out;
}
std::vector<int> RosterTiers(const nlohmann::json& dump) {
    std::vector<int> out;
    for (const auto& u : dump.at("roster")) out.push_back(u.at("tier").get<int>());
    return out;
}
}  // namespace

TEST(LevelLoop, FreshStartPutsTheDefaultSquadOnTheBoardInSavedOrder) {
    TempDir d;
    const GameRun r = RunFrames(d, 5);
    ASSERT_EQ(r.process.exitStatus, 0) << r.process.err;
    EXPECT_NE(r.process.err.find("Load level 0"), std::string::npos) << r.process.err;
    const auto saved = r.dump.at("savedSquad").get<std::vector<int>>();
    const auto board = Board(r.dump);
    ASSERT_EQ(board.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(board[i], i < saved.size() ? saved[i] + 1 : 0) << "cell " << i;
    std::vector<int> reversed;
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) reversed.push_back(*it + 1);
    EXPECT_EQ(RosterTiers(r.dump), reversed);
    EXPECT_EQ(r.dump.at("levelText"), "Level 1");
    EXPECT_FALSE(r.dump.at("enemies").empty());
    for (const auto& u : r.dump.at("roster")) EXPECT_GT(u.at("health").get<float>(), 0.f);
}

TEST(LevelLoop, AWinSavesTheSquadAndLoadsTheNextTemplateInPlace) {
    TempDir d;
    const GameRun r = RunFrames(d, 200, {"--win-after", "1"});
    ASSERT_EQ(r.process.exitStatus, 0) << r.process.err;
    const auto store = StoreList(d);
    EXPECT_EQ(store.at("GameSaved"), "-1");
    EXPECT_EQ(store.at("levelNumber"), "1");
    EXPECT_EQ(store.at("CompleteLevels"), "1");
    EXPECT_EQ(store.at("CharactersCount"), std::to_string(r.dump.at("roster").size()));
    const std::string& log = r.process.err;
    const auto saved = log.find("Save Index= 1"), loaded = log.find("Load level 1");
    ASSERT_NE(saved, std::string::npos) << log;
    ASSERT_NE(loaded, std::string::npos) << log;
    EXPECT_LT(saved, loaded);
    EXPECT_EQ(r.dump.at("levelText"), "Level 2");
    EXPECT_EQ(r.dump.at("templateIndex"), 1);

    // The next launch plays the second template with the saved squad.
    const GameRun again = RunFrames(d, 3);
    EXPECT_NE(again.process.err.find("Load level 1"), std::string::npos) << again.process.err;
    EXPECT_EQ(again.dump.at("levelText"), "Level 2");
}

TEST(LevelLoop, ALossReloadsTheSameLevelAndKeepsProgress) {
    TempDir d;
    RunFrames(d, 3);
    auto before = StoreList(d);
    const GameRun r = RunFrames(d, 200, {"--lose-after", "1"});
    ASSERT_EQ(r.process.exitStatus, 0) << r.process.err;
    auto after = StoreList(d);
    EXPECT_EQ(after.at("ads"), "0") << "the reloaded scene's shop cleared the loss marker";
    EXPECT_EQ(after.at("Reload"), "0") << "the reload consumed its marker";
    for (const char* key : {"ads", "Reload", "levelCount", "StoredData"}) {
        before.erase(key);
        after.erase(key);
    }
    EXPECT_EQ(after, before) << "no progress key changes on a loss";
    EXPECT_EQ(r.dump.at("levelText"), "Level 1");
    EXPECT_EQ(r.dump.at("templateIndex"), 0);
}

TEST(LevelLoop, LongSavedSquadsAreFoldedOntoTheBoard) {
    struct Case {
        std::vector<int> saved;
        std::vector<int> board;  // tiers 1..7 as the dump shows them
    };
    const Case cases[] = {
        {{0, 0, 0, 0, 1, 1, 2, 2, 3, 4, 5}, {2, 2, 2, 2, 3, 3, 4, 5, 6}},
        {{3, 0, 2, 0, 1, 1, 2, 2, 3, 4}, {2, 2, 2, 3, 3, 3, 4, 4, 5}},
        {{6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {7, 7, 7, 7, 7, 7, 7, 7, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.saved));
        TempDir d;
        SaveSquad(d, c.saved);
        const GameRun r = RunFrames(d, 5);
        ASSERT_EQ(r.process.exitStatus, 0) << r.process.err;
        EXPECT_EQ(Board(r.dump), c.board);
    }
}

// Whatever count the store claims, start-up reads a bounded squad (a full
// board and the most bonus units a level gives: 24), warns about the rest,
// and reaches the lobby at once.
TEST(LevelLoop, StoredSquadCountIsBoundedAtStartUp) {
    // Absent entries read as tier-1 units; 24 of them fold to these nine.
    const std::vector<int> foldedFromTheBound = {3, 3, 3, 2, 2, 2, 2, 2, 2};
    struct Case {
        std::int64_t count;
        std::vector<int> board;  // 0: a free cell
        bool warned;
    } cases[] = {
        {0, std::vector<int>(9, 0), false},     {9, std::vector<int>(9, 1), false},
        {24, foldedFromTheBound, false},        {25, foldedFromTheBound, true},
        {2147483647, foldedFromTheBound, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        TempDir d;
        StoreSet(d, "GameSaved", "-1");
        StoreSet(d, "CharactersCount", std::to_string(c.count));
        const GameRun r = RunFrames(d, 3);
        ASSERT_FALSE(r.process.killedAtDeadline) << "start-up hangs on the stored count";
        ASSERT_EQ(r.process.exitStatus, 0) << r.process.err;
        EXPECT_LT(r.process.seconds, 5.0);
        EXPECT_EQ(r.dump.at("levelState"), "Lobby");
        EXPECT_EQ(Board(r.dump), c.board);
        const bool warned = r.process.err.find("Stored squad count \"CharactersCount\" = " +
                                               std::to_string(c.count)) != std::string::npos;
        EXPECT_EQ(warned, c.warned) << r.process.err;
    }
}

// The win's writes form one group: a crash anywhere inside it leaves the
// previous squad whole, never a count that disagrees with its entries.
TEST(LevelLoop, ACrashDuringTheWinSaveLeavesTheOldSquadWhole) {
#ifndef MP_TEST_HOOKS
    GTEST_SKIP() << "built without the crash-injection hooks";
#endif
    const std::vector<int> oldSquad = {0, 0, 0, 0, 1, 1, 2, 2, 3, 4, 5};
    TempDir seed;
    SaveSquad(seed, oldSquad);
    int killed = 0, keptOld = 0, savedNew = 0;
    for (int writes = 1; writes <= 24; ++writes) {
        SCOPED_TRACE("killed after write " + std::to_string(writes));
        TempDir d;
        std::filesystem::copy(seed.Path(), d.Path(), std::filesystem::copy_options::recursive);
        const GameRun r = RunFrames(d, 120, {"--win-after", "0.5"},
                                    {{"MP_TEST_CRASH_AFTER_WRITES", std::to_string(writes)}});
        if (r.process.signal != 0) ++killed;
        const auto store = StoreList(d);
        const int count = std::stoi(store.at("CharactersCount"));
        std::vector<int> entries;
        for (int i = 0; i < count; ++i)
            entries.push_back(std::stoi(store.at("CharactersIndex" + std::to_string(i))));
        if (!store.count("levelNumber")) {
            EXPECT_EQ(entries, oldSquad);
            ++keptOld;
        } else {
            EXPECT_EQ(store.at("levelNumber"), "1");
            EXPECT_EQ(count, 9) << "the folded squad, saved whole";
            ++savedNew;
        }
    }
    EXPECT_GT(killed, 0);
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(savedNew, 0) << "some runs got past the save";
}

// The win's saves (the squad and level group, then the level statistics)
// are one transaction of the frame that makes them: a kill between any two
// frames leaves the record as it was before the win or as the whole win
// wrote it, never a part of it.
TEST(LevelLoop, TheWinIsOneTransactionAndAKillBetweenFramesLeavesAWholeRecord) {
#ifndef MP_TEST_HOOKS
    GTEST_SKIP() << "built without the crash-injection hooks";
#endif
    TempDir plain, won;
    const GameRun quiet = RunFrames(plain, 90);
    const GameRun win = RunFrames(won, 90, {"--win-after", "0.5"});
    ASSERT_EQ(quiet.process.exitStatus, 0) << quiet.process.err;
    ASSERT_EQ(win.process.exitStatus, 0) << win.process.err;
    const int total = win.dump.at("storeTransactions").get<int>();
    EXPECT_EQ(total - quiet.dump.at("storeTransactions").get<int>(), 1) << "the win's save";
    // The record at quit also holds the settings record written then.
    auto before = StoreList(plain), after = StoreList(won);
    before.erase("StoredData");
    after.erase("StoredData");
    EXPECT_EQ(after.at("levelNumber"), "1");
    EXPECT_EQ(after.at("CompleteLevels"), "1");
    EXPECT_EQ(after.at("LevelsPlayed"), "1");
    EXPECT_EQ(after.at("CharactersCount"), std::to_string(win.dump.at("roster").size()));

    int keptOld = 0, keptNew = 0;
    for (int commits = 1; commits <= total; ++commits) {
        SCOPED_TRACE("killed after transaction " + std::to_string(commits));
        TempDir d;
        const GameRun r = RunFrames(d, 90, {"--win-after", "0.5"},
                                    {{"MP_TEST_CRASH_AFTER_COMMITS", std::to_string(commits)}});
        EXPECT_EQ(r.process.signal, SIGKILL);
        auto store = StoreList(d);
        store.erase("StoredData");
        if (store == before) {
            ++keptOld;
        } else {
            EXPECT_EQ(store, after) << "the whole win, as an unbroken run saved it";
            ++keptNew;
        }
    }
    EXPECT_GT(keptOld, 0);
    EXPECT_GT(keptNew, 0);
}
