/*
 * Keeps the entries in one SQLite table, or in a MemoryStore when the file cannot be opened for
 * writing. The constructor settles which: OpenStore() runs the opening steps, each answering with
 * an Opened value, and leaves the reason for a failure in problem_. From then on the data methods
 * look at fallback_ first and touch the connection and its two prepared statements when it is
 * null. Setters bind their values and end in StepWrite(), which also takes care of the batch's
 * transaction.
 */
#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteFiles.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// An empty string_view may carry a null data pointer, which SQLite would bind
// as NULL rather than as empty text (and the table refuses NULL).
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // The length is passed explicitly because a string_view need not end in a zero byte.
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view may die before the statement runs.
    return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                             SQLITE_TRANSIENT);
}
}  // namespace

SqliteStore::SqliteStore(std::string path) : path_(std::move(path)) {
#ifdef MP_TEST_HOOKS
    // Test builds only: die hard after this many committed writes, to prove
    // that a crash between two writes of a group leaves the store whole.
    if (const char* n = std::getenv("MP_TEST_CRASH_AFTER_WRITES")) crashAfterWrites_ = std::atoi(n);
    // ... or after this many transactions: a kill between two game frames.
    if (const char* n = std::getenv("MP_TEST_CRASH_AFTER_COMMITS")) crashAfterCommits_ = std::atoi(n);
#endif
    access_ = OpenStore();
    if (access_ == StoreAccess::ReadWrite) return;
    CloseDb();
    // ReadIntoMemory() may already have filled fallback_ with the file's entries, which must be
    // kept; an empty store is made when nothing could be read.
    if (!fallback_) fallback_ = std::make_unique<MemoryStore>();
}

SqliteStore::~SqliteStore() {
    // A batch still open holds writes that were meant to last; an open group's are dropped.
    if (open_ && groupDepth_ == 0) CommitTransaction("commit at close");
    // Closing a connection with a transaction still open rolls it back, which is how the writes of
    // an unfinished group are dropped.
    CloseDb();
}

StoreAccess SqliteStore::OpenStore() {
    if (!sqlite::MakeFolderFor(path_, &problem_)) return StoreAccess::Unavailable;
    // A damaged file gets one retry, with a fresh file in its place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::string damage;
        Opened opened = OpenForWriting(&damage);
        // A ReadOnly answer from the first step is provisional: loading the file may still turn it
        // into Failed or Damaged.
        if (opened == Opened::ReadOnly) opened = ReadIntoMemory(&damage);
        if (opened == Opened::Writable) return StoreAccess::ReadWrite;
        if (opened == Opened::ReadOnly) return StoreAccess::ReadOnly;
        if (opened == Opened::Failed) return StoreAccess::Unavailable;
        // The connection is closed before the rename so that the next attempt starts with a new
        // handle on a new file, not one tied to the damaged copy.
        CloseDb();
        std::string error;
        movedAside_ = sqlite::MoveAside(path_, &error);
        if (movedAside_.empty()) {
            problem_ = "it is damaged (" + damage + ") and " + error;
            return StoreAccess::Unavailable;
        }
        log::Warning("Progress store " + path_ + " was unreadable (" + damage + "); moved it aside to " +
                     movedAside_ + " and started a fresh one");
    }
    // Reached when the second attempt reports damage too and that file has also been moved aside.
    problem_ = "a fresh store could not be made after moving the damaged one aside";
    return StoreAccess::Unavailable;
}

SqliteStore::Opened SqliteStore::OpenForWriting(std::string* damage) {
    std::error_code ec;
    // Asked before the open, which would create the file. The answer later separates "cannot be
    // created" (Failed) from "cannot be written but perhaps read" (ReadOnly).
    const bool existed = fs::exists(path_, ec);
    if (existed && sqlite::WriteProtected(path_)) {
        problem_ = "the file is read-only";
        return Opened::ReadOnly;
    }
    if (sqlite::WriteProtected(sqlite::FolderOf(path_))) {
        problem_ = existed ? sqlite::FolderProblem(path_)
                           : "it cannot be created: the folder " + sqlite::FolderOf(path_) + " is read-only";
        return existed ? Opened::ReadOnly : Opened::Failed;
    }
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        problem_ = (existed ? "it cannot be opened for writing: " : "it cannot be created: ") +
                   sqlite::ErrorText(db_);
        // A file that cannot be written may still be read.
        return existed ? Opened::ReadOnly : Opened::Failed;
    }
    // SQLite may open a write-protected file for reading although writing was asked for, and still
    // return SQLITE_OK, so the outcome is checked here.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        problem_ = "the file is read-only";
        return Opened::ReadOnly;
    }
    // Waits up to 2000 ms for another connection's lock before a call gives up with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 2000);
    // quick_check reads every page; a file that is not a database fails here.
    std::string why;
    const int rc = sqlite::QuickCheck(db_, &why);
    if (sqlite::IsDamage(rc)) {
        *damage = why;
        return Opened::Damaged;
    }
    if (sqlite::IsNoWriteAccess(rc)) {
        problem_ = sqlite::FolderProblem(path_);
        return Opened::ReadOnly;
    }
    // What remains, such as a file still locked after the timeout, says nothing about damage, so
    // the file stays where it is.
    if (rc != SQLITE_OK) {
        problem_ = "it cannot be read: " + why;
        return Opened::Failed;
    }
    return SetUpForWriting();
}

SqliteStore::Opened SqliteStore::SetUpForWriting() {
    // WAL needs its two files beside the store: a folder that refuses them
    // leaves the store readable only. (The pragma answers the mode it ends
    // up in rather than failing.)
    std::string mode;
    int rc = SQLITE_ERROR;
    int persist = 1;
    // Keeps the -wal and -shm files in place when the last connection closes; by default SQLite
    // deletes them then.
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    if (sqlite3_stmt* wal = Prepare("PRAGMA journal_mode=WAL")) {
        rc = sqlite3_step(wal);
        if (rc == SQLITE_ROW)
            if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(wal, 0))) mode = text;
        sqlite3_finalize(wal);
    }
    // A refusal for lack of write access passes this test with mode still empty and is caught by
    // the next one as ReadOnly; other errors end here as Failed.
    if (rc != SQLITE_ROW && !sqlite::IsNoWriteAccess(rc)) {
        problem_ = "it cannot be set up: " + sqlite::ErrorText(db_);
        return Opened::Failed;
    }
    if (mode != "wal") {
        problem_ = sqlite::FolderProblem(path_);
        return Opened::ReadOnly;
    }
    // The log is restarted (its header synced) after it holds this many pages.
    if (!Exec("PRAGMA synchronous=FULL") || !Exec("PRAGMA wal_autocheckpoint=256") ||
        !Exec(
            "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID")) {
        // The code is read straight after the failing statement, since the next call on the
        // connection may replace it.
        rc = sqlite3_errcode(db_);
        problem_ = (sqlite::IsNoWriteAccess(rc) ? "it cannot be written: " : "it cannot be set up: ") +
                   sqlite::ErrorText(db_);
        return sqlite::IsNoWriteAccess(rc) ? Opened::ReadOnly : Opened::Failed;
    }
    // Both statements name the table, so they can be prepared once it exists. They are reused for
    // each read and write until CloseDb(). In the second, ?2 appears twice, so one bound value
    // serves both the insert and the update.
    getStmt_ = Prepare("SELECT value FROM kv WHERE key = ?1");
    setStmt_ =
        Prepare("INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2");
    if (getStmt_ && setStmt_) {
        sqlite::SyncLog(db_);
        return Opened::Writable;
    }
    problem_ = "it cannot be set up: " + sqlite::ErrorText(db_);
    return Opened::Failed;
}

SqliteStore::Opened SqliteStore::ReadIntoMemory(std::string* damage) {
    CloseDb();
    // Saved because problem_ should end up saying why the store is read-only; the failures below
    // overwrite it with their own reason.
    const std::string whyReadOnly = problem_;
    if (sqlite::OpenForReading(path_, &db_) != SQLITE_OK) {
        problem_ = "it cannot be read: " + sqlite::ErrorText(db_);
        return Opened::Failed;
    }
    sqlite3_busy_timeout(db_, 2000);
    std::string why;
    const int rc = sqlite::QuickCheck(db_, &why);
    if (sqlite::IsDamage(rc)) {
        *damage = why;
        return Opened::Damaged;
    }
    if (rc != SQLITE_OK) {
        problem_ = "it cannot be read: " + why;
        return Opened::Failed;
    }
    auto memory = std::make_unique<MemoryStore>();
    // Copies the entries by type, so reads behave as they would on the file. Later writes change
    // this copy and leave the file alone.
    for (const StoreEntry& e : sqlite::ReadEntries(db_)) {
        if (const auto* i = std::get_if<std::int32_t>(&e.value))
            memory->SetInt(e.key, *i);
        else
            memory->SetString(e.key, std::get<std::string>(e.value));
    }
    fallback_ = std::move(memory);
    CloseDb();
    problem_ = whyReadOnly;
    return Opened::ReadOnly;
}

void SqliteStore::CloseDb() {
    // Statements go first: sqlite3_close() refuses to close a connection that still has
    // unfinalized ones. Setting the pointers to null lets this run twice, as it does when
    // ReadIntoMemory() has closed the file and the constructor closes again.
    if (getStmt_) sqlite3_finalize(getStmt_);
    if (setStmt_) sqlite3_finalize(setStmt_);
    getStmt_ = setStmt_ = nullptr;
    // A failed open can leave a handle as well, and it needs closing like any other.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqliteStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // The message is freed unread; callers take the text from the connection through
        // ErrorText().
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

// Runs the write whose key and value the caller has just bound, so a setter must bind both before
// calling it.
bool SqliteStore::StepWrite() {
    OpenBatchTransaction();
    const bool written = sqlite3_step(setStmt_) == SQLITE_DONE;
    // Reported before the reset, while the connection still holds this step's error.
    if (!written) ReportError("write");
    sqlite3_reset(setStmt_);
    // A counter of 0 means the hook is off. Set to 3, it falls to 0 on the third call and kills
    // the process before Committed() runs.
    if (crashAfterWrites_ > 0 && --crashAfterWrites_ == 0) std::raise(SIGKILL);
    // With no transaction open the statement has committed by itself and is counted now; otherwise
    // the count waits for the transaction's own commit.
    if (written && !open_) Committed();
    return written;
}

void SqliteStore::ReportError(const char* what) {
    problem_ = std::string(what) + " failed: " + sqlite::ErrorText(db_);
    log::Error("Progress store " + path_ + ": " + problem_);
}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t defaultValue) {
    if (fallback_) return fallback_->GetInt(key, defaultValue);
    // SQLite refuses to bind to a statement that has been stepped and not reset.
    sqlite3_reset(getStmt_);
    BindText(getStmt_, 1, key);
    std::int32_t result = defaultValue;
    // The value column declares no type, so a number stays a number and text stays text. After
    // SetString("k", "7"), GetInt("k", 5) finds text and returns 5.
    if (sqlite3_step(getStmt_) == SQLITE_ROW && sqlite3_column_type(getStmt_, 0) == SQLITE_INTEGER)
        result = static_cast<std::int32_t>(sqlite3_column_int64(getStmt_, 0));
    // Ends the read: a SELECT left on its row keeps a read transaction open, which can stop the
    // log from being restarted.
    sqlite3_reset(getStmt_);
    return result;
}

bool SqliteStore::SetInt(std::string_view key, std::int32_t value) {
    if (fallback_) {
        fallback_->SetInt(key, value);
        // The value is kept for this run, but false tells the caller it did not reach the disk.
        return false;
    }
    sqlite3_reset(setStmt_);
    BindText(setStmt_, 1, key);
    sqlite3_bind_int64(setStmt_, 2, value);
    return StepWrite();
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) {
    if (fallback_) return fallback_->GetString(key, defaultValue);
    sqlite3_reset(getStmt_);
    BindText(getStmt_, 1, key);
    std::string result(defaultValue);
    if (sqlite3_step(getStmt_) == SQLITE_ROW && sqlite3_column_type(getStmt_, 0) == SQLITE_TEXT) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(getStmt_, 0));
        // The byte count keeps zero bytes inside the text; a plain C string would stop at the
        // first one.
        result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(getStmt_, 0)));
    }
    sqlite3_reset(getStmt_);
    return result;
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
    if (fallback_) {
        fallback_->SetString(key, value);
        return false;
    }
    sqlite3_reset(setStmt_);
    BindText(setStmt_, 1, key);
    BindText(setStmt_, 2, value);
    return StepWrite();
}

bool SqliteStore::HasKey(std::string_view key) {
    if (fallback_) return fallback_->HasKey(key);
    sqlite3_reset(getStmt_);
    BindText(getStmt_, 1, key);
    // Either type counts, so this can be true for a key whose GetInt() still returns the default.
    const bool found = sqlite3_step(getStmt_) == SQLITE_ROW;
    sqlite3_reset(getStmt_);
    return found;
}

std::vector<StoreEntry> SqliteStore::List() {
    if (fallback_) return fallback_->List();
    // Read through the same connection as the writes, so the list includes those of a batch not
    // yet committed.
    return sqlite::ReadEntries(db_);
}

bool SqliteStore::Clear() {
    if (fallback_) {
        fallback_->Clear();
        return false;
    }
    // Inside a batch the delete joins its transaction and becomes lasting together with the other
    // writes. The table itself stays, so the prepared statements remain usable.
    OpenBatchTransaction();
    if (Exec("DELETE FROM kv")) {
        if (!open_) Committed();
        return true;
    }
    ReportError("reset");
    return false;
}

}  // namespace engine
