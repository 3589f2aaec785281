#pragma once
// The key-value store kept in an SQLite file (the player's progress).
//
// Durability: the database runs in WAL mode with synchronous=FULL, so every
// write outside a group or batch is its own committed transaction and is on
// disk when the call returns; a group outside a batch is one transaction; a
// batch is one transaction, begun at its first write, and a group inside it a
// savepoint. Keys and values always travel as bound parameters.
//
// One commit, one sync: the log file (-wal) is kept beside the store across
// closes, with the frames of the last sessions (already copied into the
// store), so that a session's first commit appends to it rather than starting
// it afresh, which would sync its header first. SQLite also syncs the folder
// at the first sync of every connection's log; the store does that sync when
// it opens. The -wal and -shm files belong to the store: copy or move the
// three together.
//
// Access: a store that opens, passes SQLite's quick check and can be written
// is ReadWrite. One that can be read but not written (a read-only file, or a
// folder where the WAL files cannot be made) is read into memory and closed:
// ReadOnly, the file is never touched again and this run's writes stay in
// memory. A file or folder whose mode allows nobody to write counts as
// read-only also for root, whose rights would ignore it. One that cannot be
// read or created at all (the folder is a file, no rights, another program
// holds it locked) is Unavailable and starts empty in memory. Problem() says
// why; the caller decides how to tell the player.
//
// Recovery: only a file that fails the quick check (or is not a database) is
// damaged. It is moved aside (to "<name>.corrupt-<unix time>") with a warning
// naming both paths, and a fresh store is created in its place. A lack of
// rights never moves or replaces a file.
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

enum class StoreAccess { ReadWrite, ReadOnly, Unavailable };

class SqliteStore final : public KeyValueStore {
public:
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) override;
    bool SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    bool SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    std::vector<StoreEntry> List() override;
    bool Clear() override;
    void BeginGroup() override;
    void CommitGroup() override;
    void RollbackGroup() override;
    void BeginBatch() override;
    bool EndBatch() override;
    long long Transactions() const override { return transactions_; }

    const std::string& Path() const { return path_; }
    StoreAccess Access() const { return access_; }
    // Why the store is read-only or unavailable, or why its last write
    // failed; empty while all is well.
    const std::string& Problem() const { return problem_; }
    // Where a damaged file was moved, or empty.
    const std::string& MovedAsidePath() const { return movedAside_; }

private:
    enum class Opened { Writable, ReadOnly, Damaged, Failed };
    StoreAccess OpenStore();
    Opened OpenForWriting(std::string* damage);
    Opened SetUpForWriting();
    Opened ReadIntoMemory(std::string* damage);
    void CloseDb();
    bool Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    void ReportError(const char* what);
    // Runs the bound write statement; test builds may die right after it.
    bool StepWrite();
    // Begins the batch's transaction at its first write or group.
    void OpenBatchTransaction();
    bool CommitTransaction(const char* what);
    void Committed();
    // After a group ends: a transaction left open by a batch that has ended meanwhile commits.
    void CommitIfBatchEnded();

    std::string path_;
    StoreAccess access_ = StoreAccess::Unavailable;
    std::string problem_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* getStmt_ = nullptr;
    sqlite3_stmt* setStmt_ = nullptr;
    int groupDepth_ = 0;
    int batchDepth_ = 0;
    bool open_ = false;              // an SQLite transaction is open (a group's or a batch's)
    bool groupIsSavepoint_ = false;  // the outermost group is a savepoint in a batch's transaction
    long long transactions_ = 0;
    int crashAfterWrites_ = 0;   // test builds: SIGKILL after this many writes
    int crashAfterCommits_ = 0;  // test builds: SIGKILL after this many transactions
    // This run's entries when the file is not written (ReadOnly, Unavailable).
    std::unique_ptr<KeyValueStore> fallback_;
};

}  // namespace engine
