// Batches of the progress store (a game frame's saves): one transaction for
// all their writes and groups, a group inside still atomic on its own, and
// nothing of a batch on disk before it ends, all of it after.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteFiles.h"
#include "engine/store/SqliteStore.h"
#include "support/ProcessRunner.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::StoreBatch;
using engine::StoreGroup;

namespace {

using Entries = std::map<std::string, std::int32_t>;

// Entries whose value is not an int32 are left out, and the map sorts by key, so a comparison does
// not depend on the order List() gives.
Entries IntsOf(KeyValueStore& store) {
    Entries out;
    for (const auto& e : store.List())
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) out[e.key] = *i;
    return out;
}

// What another program reading the file sees now.
Entries OnDisk(const std::string& path) {
    sqlite3* db = nullptr;
    Entries out;
    // Opening a second, read-only connection means SQLite shows it only what has been committed.
    // If the open fails the map stays empty, which matches no expected state here, as each one
    // holds at least "coins".
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        for (const auto& e : engine::sqlite::ReadEntries(db))
            if (const auto* i = std::get_if<std::int32_t>(&e.value)) out[e.key] = *i;
    // SQLite normally hands back a handle even when the open fails, so it is closed on both paths;
    // closing a null handle does nothing.
    sqlite3_close(db);
    return out;
}

// A frame's worth of saves, as the game makes them.
struct Frame {
    const char* what;
    // Takes the interface, so one body runs against both the memory store and the file store.
    std::function<void(KeyValueStore&)> body;
    Entries after;           // what the store holds once it is over ("coins" = 100 before)
    // Compared with the rise in Transactions() across body, so the write that seeds "coins" is not
    // counted.
    long long transactions;  // how many it cost
};

const Frame kFrames[] = {
    {"a group and single writes in a batch",
     [](KeyValueStore& s) {
         StoreBatch frame(s);
         s.SetInt("level", 2);
         StoreGroup group(s);
         s.SetInt("coins", 150);
         s.SetInt("gems", 3);
         // Inside a batch this commit adds no transaction of its own: all four writes together
         // must cost 1.
         group.Commit();
         s.SetInt("played", 1);
         frame.End();
     },
     {{"coins", 150}, {"gems", 3}, {"level", 2}, {"played", 1}},
     1},
    {"a group rolled back inside a batch undoes its writes only",
     [](KeyValueStore& s) {
         StoreBatch frame(s);
         s.SetInt("level", 2);
         {
             // The group leaves its scope without Commit(), which rolls it back: "coins" returns
             // to 100 and "gems" vanishes, while "level", written earlier in the same batch,
             // stays.
             StoreGroup group(s);
             s.SetInt("coins", 0);
             s.SetInt("gems", 3);
         }
         s.SetInt("played", 1);
         frame.End();
     },
     {{"coins", 100}, {"level", 2}, {"played", 1}},
     1},
    {"nested batches commit at the outermost end",
     [](KeyValueStore& s) {
         StoreBatch frame(s);
         s.SetInt("level", 2);
         StoreBatch inner(s);
         s.SetInt("gems", 3);
         // Ending the inner batch must not commit. If it did, "played" would need a second
         // transaction and the count would be 2.
         inner.End();
         s.SetInt("played", 1);
         frame.End();
     },
     {{"coins", 100}, {"gems", 3}, {"level", 2}, {"played", 1}},
     1},
    {"a batch that writes nothing costs nothing",
     [](KeyValueStore& s) {
         StoreBatch frame(s);
         EXPECT_EQ(s.GetInt("coins"), 100);
         frame.End();
     },
     {{"coins", 100}},
     0},
    {"outside a batch each write and each group is a transaction",
     [](KeyValueStore& s) {
         // Three transactions: "level" alone, the group with "coins" and "gems", then "played"
         // alone.
         s.SetInt("level", 2);
         StoreGroup group(s);
         s.SetInt("coins", 150);
         s.SetInt("gems", 3);
         group.Commit();
         s.SetInt("played", 1);
     },
     {{"coins", 150}, {"gems", 3}, {"level", 2}, {"played", 1}},
     3},
};

}  // namespace

class StoreBatchTest : public ::testing::Test {
protected:
    testing_support::TempDir temp;
    // Members are initialised in the order they are declared, so temp has to stay above dir and
    // path, which are derived from it.
    fs::path dir = temp.Path();
    std::string path = temp.File("progress.db");
};

TEST_F(StoreBatchTest, AFramesSavesAreOneTransactionInEitherStore) {
    for (const Frame& f : kFrames) {
        SCOPED_TRACE(f.what);
        // Each frame starts without the previous one's database. The stores vector belongs to the
        // loop body, so the earlier connection is already closed by now.
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::vector<std::pair<const char*, std::unique_ptr<KeyValueStore>>> stores;
        stores.emplace_back("memory", std::make_unique<engine::MemoryStore>());
        stores.emplace_back("file", std::make_unique<engine::SqliteStore>(path));
        for (auto& [kind, store] : stores) {
            SCOPED_TRACE(kind);
            store->SetInt("coins", 100);
            const long long before = store->Transactions();
            f.body(*store);
            EXPECT_EQ(store->Transactions() - before, f.transactions);
            EXPECT_EQ(IntsOf(*store), f.after);
        }
        // The file store is still open at this point, so the data must have got there by the batch
        // ending, not by the store closing.
        EXPECT_EQ(OnDisk(path), f.after) << "on disk when the frame is over";
    }
}

// Runs body in a child that is killed with SIGKILL right after it; what the
// file holds then is what a crash leaves.
TEST_F(StoreBatchTest, AKillLeavesTheStoreAsBeforeOrAfterTheWholeBatch) {
    struct Case {
        const char* what;
        bool killBeforeEnd;
        Entries after;
    } cases[] = {
        {"killed before the batch ends", true, {{"coins", 100}}},
        {"killed right after the batch ends", false, {{"coins", 150}, {"gems", 3}, {"level", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The temporary store is destroyed at the end of this statement, so no SQLite connection
        // is carried across fork(), which SQLite does not allow.
        engine::SqliteStore(path).SetInt("coins", 100);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            engine::SqliteStore store(path);
            // Plain calls instead of a StoreBatch let the child die with the batch still open.
            store.BeginBatch();
            store.SetInt("level", 2);
            StoreGroup group(store);
            store.SetInt("coins", 150);
            store.SetInt("gems", 3);
            // The group is committed in both cases, yet the first expects only "coins" = 100: a
            // group's commit inside a batch is not durable until the batch ends.
            group.Commit();
            if (!c.killBeforeEnd) store.EndBatch();
            // SIGKILL cannot be caught and runs no destructors, so nothing gets to end or roll
            // back the batch on the way out. Should raise() return, _exit makes the WIFSIGNALED
            // check in the parent fail.
            raise(SIGKILL);
            _exit(99);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(OnDisk(path), c.after);
        // Opening the store again also checks that it starts up on the file the kill left behind
        // and reads the same state.
        engine::SqliteStore reopened(path);
        EXPECT_EQ(IntsOf(reopened), c.after);
    }
}

TEST_F(StoreBatchTest, NothingOfABatchIsOnDiskBeforeItEnds) {
    engine::SqliteStore store(path);
    store.SetInt("coins", 100);
    store.BeginBatch();
    store.SetInt("coins", 150);
    store.SetInt("level", 2);
    EXPECT_EQ(store.GetInt("coins"), 150) << "the batch reads its own writes";
    // The open transaction belongs to the store's own connection, so a second one still reads the
    // old value and no "level".
    EXPECT_EQ(OnDisk(path), (Entries{{"coins", 100}}));
    EXPECT_TRUE(store.EndBatch());
    EXPECT_EQ(OnDisk(path), (Entries{{"coins", 150}, {"level", 2}}));
}
