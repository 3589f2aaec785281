// The progress store on disk: values, literal keys, durability across a
// killed process, atomic groups and recovery from a damaged file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <random>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::SqliteStore;

namespace {

// Gives each test a new temporary folder, so stores, their side files and moved-aside copies from
// one test cannot reach another.
class SqliteStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable buffer, and tmpl holds the
        // real name only after the call.
        std::string tmpl = (fs::temp_directory_path() / "mp-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        path = (dir / "progress.db").string();
    }
    void TearDown() override {
        // With an error code remove_all reports failure without throwing, so a failed clean-up
        // does not end the test run.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Runs body in a child process that then kills itself with SIGKILL, so
    // nothing is closed or flushed on the way out; waits for it.
    static void RunAndKill(const std::function<void()>& body) {
        // The child works on a copy of this process's memory, so what body changes in variables,
        // or reports through gtest, is lost to the parent. Only files carry over, which is why the
        // tests reopen the store afterwards.
        const pid_t pid = fork();
        // A failed fork gives -1, and waitpid would take that as any child. ASSERT leaves only
        // this helper; the calling test goes on.
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            body();
            raise(SIGKILL);
            _exit(99);  // not reached
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The signal number means something only if a signal ended the child, so this is checked
        // before WTERMSIG.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with status " << WEXITSTATUS(status);
        ASSERT_EQ(WTERMSIG(status), SIGKILL);
    }

    // Every file of a folder with its bytes.
    static std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
        // A map keyed by file name makes two snapshots comparable with ==, whatever order the
        // folder is listed in.
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) {
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().filename().string()] =
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        return out;
    }

    // Only the folder exists after SetUp; the file at path is made by the test or by the store.
    fs::path dir;
    std::string path;
};

}  // namespace

TEST_F(SqliteStoreTest, ValuesDefaultsAndTypeMismatch) {
    SqliteStore store(path);
    ASSERT_EQ(store.Access(), engine::StoreAccess::ReadWrite) << store.Problem();
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    EXPECT_EQ(store.GetString("missing", "none"), "none");
    EXPECT_FALSE(store.HasKey("missing"));

    struct IntCase {
        const char* key;
        std::int32_t value;
    };
    // The limits show that the full 32-bit range survives storage, and zero that a stored 0 is not
    // taken for a missing key. The fallback 99 is none of the values, so a lost write shows.
    for (const IntCase c : {IntCase{"zero", 0}, IntCase{"coins", 1250}, IntCase{"neg", -42},
                            IntCase{"max", std::numeric_limits<std::int32_t>::max()},
                            IntCase{"min", std::numeric_limits<std::int32_t>::min()}}) {
        store.SetInt(c.key, c.value);
        EXPECT_EQ(store.GetInt(c.key, 99), c.value) << c.key;
        EXPECT_TRUE(store.HasKey(c.key));
    }
    store.SetString("name", "Ada Lovelace");
    store.SetString("digits", "123");
    store.SetString("unicode", "Größe ✓");
    EXPECT_EQ(store.GetString("name"), "Ada Lovelace");
    EXPECT_EQ(store.GetString("unicode"), "Größe ✓");

    // Reading the other type answers the caller's default.
    EXPECT_EQ(store.GetInt("digits", -1), -1) << "a string that looks like a number is still a string";
    EXPECT_EQ(store.GetInt("name", -1), -1);
    EXPECT_EQ(store.GetString("coins", "dflt"), "dflt");

    // Overwrites replace value and type.
    store.SetInt("coins", 5);
    // max held an integer until here. The type changes with the value, so GetInt below falls back
    // to 3.
    store.SetString("max", "now text");
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_EQ(store.GetString("max"), "now text");
    EXPECT_EQ(store.GetInt("max", 3), 3);

    const auto list = store.List();
    // Five integers and three strings. Overwriting coins and max adds no entry, and asking for
    // missing did not create one.
    ASSERT_EQ(list.size(), 8u);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](auto& a, auto& b) { return a.key < b.key; }));

    store.Clear();
    EXPECT_TRUE(store.List().empty());
    EXPECT_FALSE(store.HasKey("coins"));
}

TEST_F(SqliteStoreTest, EmptyKeysAndValuesAreStoredAsEmptyText) {
    SqliteStore store(path);
    LogCapture log;
    // A default string_view has a null data pointer. SQLite binds a null text pointer as NULL, not
    // as empty text, so the store has to tell the two apart.
    store.SetString("title", std::string_view{});
    store.SetString(std::string_view{}, "for the empty key");
    // The literal has a valid pointer and length 0, the string_view above a null one; both must
    // name the same row. The integer replaces the text, so reading it back gives 4.
    store.SetInt("", 4);  // same key as above
    EXPECT_TRUE(store.HasKey("title"));
    EXPECT_EQ(store.GetString("title", "dflt"), "");
    EXPECT_EQ(store.GetInt(std::string_view{}, -1), 4);
    EXPECT_FALSE(log.Contains(LogLevel::Error, "failed"));
}

TEST_F(SqliteStoreTest, KeysAndValuesAreStoredLiterally) {
    // Quotes, pieces of SQL, pattern wildcards and a line break: each would misbehave if keys were
    // pasted into a statement or matched as patterns.
    const std::vector<std::string> keys{
        "it's",        "\"quoted\"", "a'); DROP TABLE kv; --", "' OR '1'='1", "%_wild*?",
        "line\nbreak", "semi;colon",
    };
    {
        // The inner block closes this store, so the checks below read from the file through a
        // second one.
        SqliteStore store(path);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // Values run from 1 to 7, one per key, so two keys that got mixed up would show.
            store.SetInt(keys[i], static_cast<int>(i) + 1);
            store.SetString(keys[i] + "/text", "value of " + keys[i]);
        }
    }
    SqliteStore store(path);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store.GetInt(keys[i]), static_cast<int>(i) + 1);
        EXPECT_EQ(store.GetString(keys[i] + "/text"), "value of " + keys[i]);
    }
    // A prefix of a stored key must not match, nor, on the next line, a stored key with one letter
    // added.
    EXPECT_FALSE(store.HasKey("it"));
    EXPECT_EQ(store.GetInt("' OR '1'='1x", -5), -5);
    EXPECT_EQ(store.List().size(), 2 * keys.size());
}

TEST_F(SqliteStoreTest, WriteIsDurableWhenTheProcessIsKilledRightAfter) {
    RunAndKill([&] {
        SqliteStore store(path);
        store.SetInt("level", 12);
        store.SetString("squad", "alpha");
        // level is written a second time so that the check can tell the last value, 13, from the
        // earlier 12.
        store.SetInt("level", 13);
    });
    SqliteStore store(path);
    EXPECT_EQ(store.GetInt("level"), 13);
    EXPECT_EQ(store.GetString("squad"), "alpha");
}

TEST_F(SqliteStoreTest, GroupIsAtomicWhenTheProcessIsKilledBeforeCommit) {
    {
        // Closed before the fork below, because an open SQLite connection must not be carried into
        // a child process.
        SqliteStore store(path);
        store.SetInt("coins", 100);
    }
    RunAndKill([&] {
        SqliteStore store(path);
        store.BeginGroup();
        store.SetInt("coins", 0);
        store.SetInt("gems", 5);
        store.BeginGroup();  // nested: only the outermost commit writes
        store.SetString("unit", "tank");
        // Closes only the nested group: two begins and one commit leave the outer group open, so
        // none of the three writes may be found afterwards.
        store.CommitGroup();
    });
    SqliteStore store(path);
    EXPECT_EQ(store.GetInt("coins"), 100);
    EXPECT_FALSE(store.HasKey("gems"));
    EXPECT_FALSE(store.HasKey("unit"));

    // The same group, committed, is all there after a kill.
    RunAndKill([&] {
        SqliteStore s(path);
        engine::StoreGroup group(s);
        s.SetInt("coins", 0);
        s.SetInt("gems", 5);
        group.Commit();
    });
    SqliteStore after(path);
    // The fallback -1 tells a stored 0 from a key that is missing.
    EXPECT_EQ(after.GetInt("coins", -1), 0);
    EXPECT_EQ(after.GetInt("gems"), 5);
}

TEST_F(SqliteStoreTest, GroupRollsBackInProcess) {
    SqliteStore store(path);
    store.SetInt("coins", 100);
    {
        engine::StoreGroup group(store);
        store.SetInt("coins", 1);
        store.SetInt("gems", 2);
    }  // left without Commit
    // Leaving the block without Commit undoes both kinds of write: the overwritten value returns
    // to 100 and the new key is gone.
    EXPECT_EQ(store.GetInt("coins"), 100);
    EXPECT_FALSE(store.HasKey("gems"));
    store.SetInt("after", 1);  // the store is usable again, outside any group
    // The first store is still open, so this one can see the value only if it has really been
    // committed to the file.
    SqliteStore other(path);
    EXPECT_EQ(other.GetInt("after"), 1);
}

TEST_F(SqliteStoreTest, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
    struct Damage {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    auto garbage = [](std::size_t n) {
        return [n](const std::string& p) {
            // The fixed seed gives the same bytes in each run, so a failure can be repeated.
            std::mt19937 rng(7);
            std::ofstream out(p, std::ios::binary);
            for (std::size_t i = 0; i < n; ++i) out.put(static_cast<char>(rng() & 0xff));
        };
    };
    // 37 bytes are fewer than the 100 of an SQLite header, while 16384 are enough for whole pages,
    // so both a cut-off header and a full-sized wrong one are tried.
    const std::vector<Damage> cases{
        {"a few bytes of garbage", garbage(37)},
        {"pages of garbage", garbage(16384)},
        {"text", [](const std::string& p) { std::ofstream(p) << "this is not a database\n"; }},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.what);
        // The case before leaves a new store and a moved-aside file behind; both must go so that
        // this one starts with the damaged file alone.
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        d.make(path);
        // Created before the store, since the warning is logged while the store is being opened.
        LogCapture log;
        SqliteStore store(path);
        EXPECT_EQ(store.Access(), engine::StoreAccess::ReadWrite) << store.Problem();
        ASSERT_FALSE(store.MovedAsidePath().empty());
        EXPECT_TRUE(fs::exists(store.MovedAsidePath()));
        EXPECT_NE(store.MovedAsidePath().find("progress.db.corrupt-"), std::string::npos);
        ASSERT_TRUE(log.Contains(LogLevel::Warning, path));
        const int line = log.Find(path);
        EXPECT_NE(log.Entries()[line].message.find(store.MovedAsidePath()), std::string::npos)
            << "the warning names both paths";

        store.SetInt("fresh", 1);
        EXPECT_EQ(store.GetInt("fresh"), 1);
        // The replacement is a sound database: opening it again finds the value and moves nothing
        // aside.
        SqliteStore again(path);
        EXPECT_EQ(again.GetInt("fresh"), 1);
        EXPECT_TRUE(again.MovedAsidePath().empty());
    }
}

// A store that can be read but not written is played from and never touched;
// a damaged one that cannot be moved aside is left as it is. File modes
// count for root too.
TEST_F(SqliteStoreTest, ReadOnlyFileOrFolderIsReadAndNeverTouched) {
    constexpr auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // A folder needs the execute bits to be entered; with read alone, the files in it could not be
    // opened.
    constexpr auto readOnlyFolder =
        readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // The damaged file cannot be renamed in a read-only folder, so that case ends as Unavailable,
    // while the two sound files can still be read.
    struct Case {
        const char* what;
        bool damaged;
        bool folderReadOnly;
        bool fileReadOnly;
        engine::StoreAccess access;
        const char* problem;
    } cases[] = {
        {"read-only file", false, false, true, engine::StoreAccess::ReadOnly, "the file is read-only"},
        {"read-only folder", false, true, false, engine::StoreAccess::ReadOnly, "cannot be written"},
        {"damaged file in a read-only folder", true, true, false, engine::StoreAccess::Unavailable,
         "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have left the folder read-only, and then the files in it could not
        // be removed.
        fs::permissions(dir, fs::perms::owner_all);
        for (auto& e : fs::directory_iterator(dir)) fs::remove(e.path());
        if (c.damaged) {
            std::ofstream(path) << "this is not a database\n";
        } else {
            // The temporary store closes at the end of the statement, before the modes change and
            // the folder is recorded.
            SqliteStore(path).SetInt("coins", 12);
        }
        if (c.fileReadOnly) fs::permissions(path, readOnly);
        if (c.folderReadOnly) fs::permissions(dir, readOnlyFolder);
        // The store and the log files a written store keeps beside it.
        const auto before = FolderBytes(dir);

        SqliteStore store(path);
        EXPECT_EQ(store.Access(), c.access);
        EXPECT_NE(store.Problem().find(c.problem), std::string::npos) << store.Problem();
        if (c.access == engine::StoreAccess::ReadOnly) {
            EXPECT_EQ(store.GetInt("coins"), 12);
            // False means not saved, not ignored: the next read must give 13, although the file
            // still holds 12.
            EXPECT_FALSE(store.SetInt("coins", 13)) << "the write does not reach the file";
            EXPECT_EQ(store.GetInt("coins"), 13) << "this run's progress is kept in memory";
        }
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_EQ(FolderBytes(dir), before) << "nothing changed or made beside it";
    }
    // The last case leaves the folder read-only, and TearDown could not empty it like that.
    fs::permissions(dir, fs::perms::owner_all);
}

// A store another program holds locked is busy, not damaged: it stays where
// it is and this run goes on in memory.
TEST_F(SqliteStoreTest, LockedStoreIsUnavailableNotMovedAside) {
    {
        SqliteStore store(path);
        store.SetInt("coins", 7);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Runs after the first store has closed, so the exclusive lock can be had. The update to 8
    // stays uncommitted and is there to be undone.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET value = 8",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        SqliteStore store(path);
        EXPECT_EQ(store.Access(), engine::StoreAccess::Unavailable);
        EXPECT_NE(store.Problem().find("locked"), std::string::npos) << store.Problem();
        EXPECT_TRUE(store.MovedAsidePath().empty());
        EXPECT_FALSE(log.Contains("moved it aside"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    // In exclusive locking mode SQLite keeps its file lock after the transaction ends, so the
    // connection must close before the store can be opened again. The rollback dropped the 8,
    // which leaves 7.
    sqlite3_close(other);
    EXPECT_EQ(SqliteStore(path).GetInt("coins"), 7);
}

TEST_F(SqliteStoreTest, StoreThatCannotBeMadeIsUnavailableAndKeepsThisRunInMemory) {
    // An ordinary file where a folder is needed. It makes the path unusable without relying on
    // permissions, and its single byte lets the end of the loop check that it was left alone.
    const fs::path blocker = dir / "not-a-folder";
    std::ofstream(blocker) << "x";
    struct Case {
        const char* what;
        fs::path store;
        const char* problem;
    } cases[] = {
        {"the folder is a file", blocker / "progress.db", "is not a folder"},
        {"a parent folder is a file", blocker / "deeper" / "progress.db", "cannot be created"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SqliteStore store(c.store.string());
        EXPECT_EQ(store.Access(), engine::StoreAccess::Unavailable);
        EXPECT_NE(store.Problem().find(c.problem), std::string::npos) << store.Problem();
        EXPECT_FALSE(store.SetInt("coins", 3)) << "nothing reached a file";
        EXPECT_EQ(store.GetInt("coins"), 3) << "this run's progress is kept in memory";
        EXPECT_EQ(fs::file_size(blocker), 1u);
    }
}

TEST_F(SqliteStoreTest, MissingFoldersAreCreated) {
    // Neither a nor b exists yet, so the store has to create more than one level.
    const fs::path deep = dir / "a" / "b" / "progress.db";
    {
        SqliteStore store(deep.string());
        ASSERT_EQ(store.Access(), engine::StoreAccess::ReadWrite) << store.Problem();
        EXPECT_TRUE(store.SetInt("coins", 3));
    }
    // A second store reads the value back, which shows that it reached the new file and was not
    // just kept in memory.
    EXPECT_EQ(SqliteStore(deep.string()).GetInt("coins"), 3);
}
