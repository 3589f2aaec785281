#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// An empty string_view may carry a null data pointer, which SQLite would bind
// as NULL rather than as empty text (and the table refuses NULL).
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}
}  // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
#ifdef MP_TEST_HOOKS
    // Test builds only: die hard after this many committed writes, to prove
    // that a crash between two writes of a group leaves the store whole.
    if (const char* n = std::getenv("MP_TEST_CRASH_AFTER_WRITES")) crashAfterWrites_ = std::atoi(n);
#endif
    if (Open()) return;
    // Damaged or unreadable: keep the file for support, start fresh.
    CloseDb();
    std::error_code ec;
    if (fs::exists(path_, ec)) {
        const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
        movedAside_ = path_ + ".corrupt-" + std::to_string(stamp);
        // Never overwrite an earlier damaged copy from the same second.
        for (int n = 2; fs::exists(movedAside_, ec); ++n)
            movedAside_ = path_ + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
        fs::rename(path_, movedAside_, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            std::error_code ignored;
            fs::rename(path_ + suffix, movedAside_ + suffix, ignored);
        }
        if (ec) {
            log::Error("Progress store " + path_ + " is damaged and could not be moved aside to " +
                       movedAside_ + ": " + ec.message());
        } else {
            log::Warning("Progress store " + path_ + " was unreadable; moved it aside to " + movedAside_ +
                         " and started a fresh one");
        }
    }
    if (!ec && Open()) return;
    CloseDb();
    log::Error("Progress store " + path_ + " cannot be created; progress of this run is kept in memory only");
    fallback_ = std::make_unique<MemoryStore>();
}

SqliteStore::~SqliteStore() {
    CloseDb();
}

bool SqliteStore::Open() {
    std::error_code ec;
    const fs::path parent = fs::path(path_).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK)
        return false;
    sqlite3_busy_timeout(db_, 2000);
    // quick_check reads every page; a file that is not a database fails here.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(check) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    sqlite3_finalize(check);
    if (!ok) return false;
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") ||
        !Exec("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID"))
        return false;
    getStmt_ = Prepare("SELECT value FROM kv WHERE key = ?1");
    setStmt_ =
        Prepare("INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    return getStmt_ && setStmt_;
}

void SqliteStore::CloseDb() {
    if (getStmt_) sqlite3_finalize(getStmt_);
    if (setStmt_) sqlite3_finalize(setStmt_);
    getStmt_ = setStmt_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        if (err) sqlite3_free(err);
        return false;
    }
    return true;
}

sqlite3_stmt* SqliteStore::Prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK) return nullptr;
    return stmt;
}

void SqliteStore::AfterWrite() {
    if (crashAfterWrites_ > 0 && --crashAfterWrites_ == 0) std::raise(SIGKILL);
}

void SqliteStore::ReportError(const char* what) {
    log::Error(std::string("Progress store ") + path_ + ": " + what + " failed: " + sqlite3_errmsg(db_));
}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    if (fallback_) return fallback_->GetInt(key, defaultValue);
    sqlite3_reset(getStmt_);
    BindText(getStmt_, 1, key);
    std::int32_t result = defaultValue;
    if (sqlite3_step(getStmt_) == SQLITE_ROW && sqlite3_column_type(getStmt_, 0) == SQLITE_INTEGER)
        result = static_cast<std::int32_t>(sqlite3_column_int64(getStmt_, 0));
    sqlite3_reset(getStmt_);
    return result;
}

void SqliteStore::SetInt(std::string_view key, std::int32_t value) {
    if (fallback_) return fallback_->SetInt(key, value);
    sqlite3_reset(setStmt_);
    BindText(setStmt_, 1, key);
    sqlite3_bind_int64(setStmt_, 2, value);
    if (sqlite3_step(setStmt_) != SQLITE_DONE) ReportError("write");
    sqlite3_reset(setStmt_);
    AfterWrite();
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
    if (fallback_) return fallback_->GetString(key, defaultValue);
    sqlite3_reset(getStmt_);
    BindText(getStmt_, 1, key);
    std::string result(defaultValue);
    if (sqlite3_step(getStmt_) == SQLITE_ROW && sqlite3_column_type(getStmt_, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(getStmt_, 0));
        result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(getStmt_, 0)));
    }
    sqlite3_reset(getStmt_);
    return result;
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    if (fallback_) return fallback_->SetString(key, value);
    sqlite3_reset(setStmt_);
    BindText(setStmt_, 1, key);
    BindText(setStmt_, 2, value);
    if (sqlite3_step(setStmt_) != SQLITE_DONE) ReportError("write");
    sqlite3_reset(setStmt_);
    AfterWrite();
}

bool SqliteStore::HasKey(std::string_view key) {
    if (fallback_) return fallback_->HasKey(key);
    sqlite3_reset(getStmt_);
    BindText(getStmt_, 1, key);
    const bool found = sqlite3_step(getStmt_) == SQLITE_ROW;
    sqlite3_reset(getStmt_);
    return found;
}

std::vector<StoreEntry> SqliteStore::List() {
    if (fallback_) return fallback_->List();
    std::vector<StoreEntry> out;
    sqlite3_stmt* stmt = Prepare("SELECT key, value FROM kv ORDER BY key");
    if (!stmt) return out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        StoreEntry e;
        e.key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        if (sqlite3_column_type(stmt, 1) == SQLITE_INTEGER)
            e.value = static_cast<std::int32_t>(sqlite3_column_int64(stmt, 1));
        else
            e.value = std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)),
                                  static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1)));
        out.push_back(std::move(e));
    }
    sqlite3_finalize(stmt);
    return out;
}

void SqliteStore::Clear() {
    if (fallback_) return fallback_->Clear();
    if (!Exec("DELETE FROM kv")) ReportError("reset");
}

void SqliteStore::BeginGroup() {
    if (fallback_) return fallback_->BeginGroup();
    if (groupDepth_++ == 0 && !Exec("BEGIN IMMEDIATE")) ReportError("begin group");
}

void SqliteStore::CommitGroup() {
    if (fallback_) return fallback_->CommitGroup();
    if (groupDepth_ == 0) return;
    if (--groupDepth_ == 0 && !Exec("COMMIT")) ReportError("commit group");
}

void SqliteStore::RollbackGroup() {
    if (fallback_) return fallback_->RollbackGroup();
    if (groupDepth_ == 0) return;
    groupDepth_ = 0;
    if (!Exec("ROLLBACK")) ReportError("roll back group");
}

}  // namespace engine
