// The progress store in folders the player cannot fully use: read-only files
// and folders, a folder that is a file, a parent that cannot be made. The
// game plays on from whatever it can read and says so once; the store
// command never pretends (status 3); no file is moved aside or changed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "support/ProcessRunner.h"

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::ProcessUser;
using testing_support::RunOptions;
using testing_support::TempDir;

namespace {
// Runs the game and the store command against data folders with different file rights and compares
// the outcome with one of three expectations. The fixture picks a user who is bound by file
// rights, gives that user a root folder and a scratch folder, and starts each process as that
// user. Each case first builds its folder, then a snapshot is taken, then the game and the store
// commands run, and last the folder is compared with the snapshot. Building has to come before the
// snapshot, or the case's own set-up would count as a change.
enum class Expect { Writable, ReadOnly, Unavailable };

// Mode 0444 for files and 0555 for folders. A folder keeps its execute bits because without them
// the files inside could not be reached at all, which would be a different case.
constexpr auto kReadOnlyFile = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr auto kReadOnlyFolder =
    kReadOnlyFile | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

// Counts matches that do not overlap: "aa" is found once in "aaa". The part must not be empty,
// since the search would then never move on.
int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Every file under a folder with its size and time of last change.
using Snapshot = std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>;
// The store's files: the run's log, written beside them wherever the folder
// allows, is no part of the progress.
Snapshot Take(const fs::path& folder) {
    Snapshot s;
    // The test on rfind with position 0 means "starts with", so names such as merge-patrol.log.1
    // are left out too.
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file() && e.path().filename().string().rfind("merge-patrol.log", 0) != 0)
            s[e.path().string()] = {e.file_size(), e.last_write_time()};
    return s;
}

}  // namespace

class StoreAccess : public ::testing::Test {
public:
    // A skip here also keeps the test body from running, so the body can rely on user being set.
    void SetUp() override {
        std::string why;
        user = testing_support::UserBoundByFileRights(&why);
        if (!user) GTEST_SKIP() << why;
        // Mode 0755: a child running as another user can walk through the root but cannot add to
        // it. Folders it may write to come from MakeFolder.
        fs::permissions(root.Path(), kReadOnlyFolder | fs::perms::owner_write);
        scratch = MakeFolder("scratch");
    }

    // A folder under the test's root that the user owns.
    fs::path MakeFolder(const std::string& name) {
        const fs::path p = fs::path(root.Path()) / name;
        fs::create_directories(p);
        Own(p);
        return p;
    }
    // Changing the owner is needed only when the child runs as someone else; otherwise what the
    // test creates already belongs to the right user.
    void Own(const fs::path& p) const {
        if (user->uid != geteuid()) {
            EXPECT_EQ(chown(p.c_str(), user->uid, user->gid), 0) << p;
        }
    }

    // Works from the scratch folder, which stays writable, so a case folder without write rights
    // is touched only through the data-dir argument.
    ProcessResult Run(const std::vector<std::string>& args,
                      const std::vector<std::pair<std::string, std::string>>& env = {}) const {
        RunOptions options;
        options.user = user;
        options.env = env;
        options.workingDir = scratch.string();
        return testing_support::RunGame(args, options);
    }
    // A healthy store with the third level reached, made as the player would.
    void Seed(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& env = {}) {
        // The status is left unchecked because one case has this process crash on purpose after
        // its write; the database file must exist either way. A failed ASSERT leaves only Seed,
        // not the test that called it.
        Run({"store", "set", "CompleteLevels", "2", "--data-dir", folder.string()}, env);
        ASSERT_TRUE(fs::exists(folder / "progress.db"));
    }

    TempDir root;
    // Empty until SetUp has filled it; Own and Run depend on it.
    std::optional<ProcessUser> user;
    fs::path scratch;
};

namespace {
// The make function gets the fixture so that it can seed a store or hand over files, and its
// result may differ from the folder it was given, as with a path below it.
struct Case {
    const char* name;
    Expect expect;
    const char* why;  // in the game's log line and in the refusals
    // Makes the case under folder; returns the --data-dir value.
    std::function<std::string(StoreAccess&, const fs::path& folder)> make;
};
}  // namespace

TEST_F(StoreAccess, GameAndStoreCommandByTheRightsOnFileAndFolder) {
    const Case cases[] = {
        {"writable folder", Expect::Writable, "",
         [](StoreAccess& t, const fs::path& f) {
             t.Seed(f);
             return f.string();
         }},
        {"read-only file", Expect::ReadOnly, "the file is read-only",
         [](StoreAccess& t, const fs::path& f) {
             // Seeding comes before the rights are taken away, since the child that writes the
             // store needs them.
             t.Seed(f);
             fs::permissions(f / "progress.db", kReadOnlyFile);
             return f.string();
         }},
        {"read-only folder and file", Expect::ReadOnly, "read-only",
         [](StoreAccess& t, const fs::path& f) {
             t.Seed(f);
             fs::permissions(f / "progress.db", kReadOnlyFile);
             fs::permissions(f, kReadOnlyFolder);
             return f.string();
         }},
        {"read-only folder, the last write still in the WAL", Expect::ReadOnly, "read-only",
         [](StoreAccess& t, const fs::path& f) {
             // The hook ends the process after one write, leaving that write in the WAL. The value
             // 2 expected further down can then only be read if the store takes the WAL into
             // account, although neither it nor the folder can be written.
             t.Seed(f, {{"MP_TEST_CRASH_AFTER_WRITES", "1"}});
             EXPECT_GT(fs::file_size(f / "progress.db-wal"), 0u) << "the write is only in the WAL";
             for (const char* name : {"progress.db", "progress.db-wal", "progress.db-shm"})
                 fs::permissions(f / name, kReadOnlyFile);
             fs::permissions(f, kReadOnlyFolder);
             return f.string();
         }},
        {"unreadable file", Expect::Unavailable, "Permission denied",
         [](StoreAccess& t, const fs::path& f) {
             t.Seed(f);
             // The snapshot still works on this file: size and time need access to the folder, not
             // the right to read the file.
             fs::permissions(f / "progress.db", fs::perms::none);
             return f.string();
         }},
        {"folder is a file", Expect::Unavailable, "is not a folder",
         [](StoreAccess& t, const fs::path& f) {
             // The data-dir value names this plain file, so the store has no folder to open.
             testing_support::WriteFile((f / "data").string(), "x\n");
             t.Own(f / "data");
             return (f / "data").string();
         }},
        {"missing parent in a read-only folder", Expect::Unavailable, "cannot be created",
         [](StoreAccess&, const fs::path& f) {
             // Two levels are missing, and the first cannot be made because the folder above it
             // refuses new entries.
             fs::permissions(f, kReadOnlyFolder);
             return (f / "missing" / "data").string();
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
#ifndef MP_TEST_HOOKS
        if (std::string(c.name).find("WAL") != std::string::npos) continue;  // needs the crash hook
#endif
        // Folders are numbered, so cases do not share files even though they share one root.
        const fs::path folder = MakeFolder("case" + std::to_string(n++));
        const std::string dataDir = c.make(*this, folder);
        // Taken after the case is built and before the first run, so it covers what the game and
        // the store commands do together.
        const Snapshot before = Take(folder);
        const bool readable = c.expect != Expect::Unavailable;

        const std::string dump = (scratch / "state.json").string();
        // The game runs before the store commands, because in the writable case the set below
        // changes the level from 2 to 1. The dump goes to the scratch folder so that it can be
        // written in every case.
        const ProcessResult game =
            Run({"--headless", "--frames", "3", "--data-dir", dataDir, "--dump-state", dump});
        EXPECT_EQ(game.exitStatus, 0) << game.err;
        // A stored count of 2 gives template index 2; without a readable store the game falls back
        // to 0.
        EXPECT_EQ(nlohmann::json::parse(testing_support::ReadFile(dump))["templateIndex"], readable ? 2 : 0)
            << "the stored level is played whenever the store can be read";
        const std::string said = c.expect == Expect::ReadOnly ? "cannot be saved" : "cannot be used";
        if (c.expect == Expect::Writable) {
            EXPECT_EQ(game.err.find("Progress store"), std::string::npos) << game.err;
        } else {
            // Exactly one mention is required: none would hide the problem from the player, and
            // more would repeat it.
            EXPECT_EQ(Count(game.err, "Progress store"), 1) << game.err;
            EXPECT_NE(game.err.find(said), std::string::npos) << game.err;
            EXPECT_NE(game.err.find(c.why), std::string::npos) << game.err;
            if (c.expect == Expect::Unavailable) {
                EXPECT_NE(game.err.find("[error]"), std::string::npos) << game.err;
            }
        }

        const ProcessResult list = Run({"store", "list", "--data-dir", dataDir});
        const ProcessResult get = Run({"store", "get", "CompleteLevels", "--data-dir", dataDir});
        // Comes after list and get, which both expect the seeded 2.
        const ProcessResult set = Run({"store", "set", "CompleteLevels", "1", "--data-dir", dataDir});
        EXPECT_EQ(list.exitStatus, readable ? 0 : 3) << list.err;
        EXPECT_EQ(get.exitStatus, readable ? 0 : 3) << get.err;
        EXPECT_EQ(set.exitStatus, c.expect == Expect::Writable ? 0 : 3) << set.err;
        if (readable) {
            EXPECT_NE(list.out.find("CompleteLevels = 2"), std::string::npos) << list.out;
            EXPECT_EQ(get.out, "2\n");
        }
        // For a read-only store only set is refused; for an unavailable one all three are. Each
        // refusal has to name the folder and the reason.
        for (const ProcessResult* refused : {&list, &get, &set}) {
            if (refused->exitStatus == 0) continue;
            EXPECT_NE(refused->err.find(dataDir), std::string::npos) << refused->err;
            EXPECT_NE(refused->err.find(c.why), std::string::npos) << refused->err;
        }

        if (c.expect == Expect::Writable) {
            // Reads the value back in a new process, so it proves that set reached the disk.
            EXPECT_EQ(Run({"store", "get", "CompleteLevels", "--data-dir", dataDir}).out, "1\n");
        } else {
            // Equality covers paths, sizes and change times, so an added, removed, renamed or
            // rewritten file shows up.
            EXPECT_EQ(Take(folder), before) << "no file is moved aside, made or changed";
        }
    }
}
