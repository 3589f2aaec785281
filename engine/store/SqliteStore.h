#pragma once
// The key-value store kept in an SQLite file (the player's progress).
//
// Durability: the database runs in WAL mode with synchronous=FULL, so every
// write outside a group is its own committed transaction and is on disk when
// the call returns; a group is one transaction. Keys and values always travel
// as bound parameters.
//
// Recovery: a file that cannot be opened or fails SQLite's quick check is
// moved aside (to "<name>.corrupt-<unix time>") with a warning naming both
// paths, and a fresh store is created in its place. A store that cannot be
// created at all falls back to memory for this run, with an error, so that
// play still starts.
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
public:
    explicit SqliteStore(std::string path);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    std::vector<StoreEntry> List() override;
    void Clear() override;
    void BeginGroup() override;
    void CommitGroup() override;
    void RollbackGroup() override;

    const std::string& Path() const { return path_; }
    // Where a damaged file was moved, or empty.
    const std::string& MovedAsidePath() const { return movedAside_; }
    bool InMemoryFallback() const { return fallback_ != nullptr; }

private:
    bool Open();
    void CloseDb();
    bool Exec(const char* sql);
    sqlite3_stmt* Prepare(const char* sql);
    void ReportError(const char* what);
    void AfterWrite();

    std::string path_;
    std::string movedAside_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* getStmt_ = nullptr;
    sqlite3_stmt* setStmt_ = nullptr;
    int groupDepth_ = 0;
    int crashAfterWrites_ = 0;  // test builds: SIGKILL after this many writes
    std::unique_ptr<KeyValueStore> fallback_;
};

}  // namespace engine
