/*
 * Gathers the file-level work around one SQLite database: checking rights, reading all entries,
 * judging result codes, opening for reading and renaming a damaged file. The functions keep no
 * state between calls; they report through return values and the text pointers they are given.
 * QuickCheck() yields a result code that IsDamage() and IsNoWriteAccess() then sort, and a damaged
 * file is the case MoveAside() serves.
 */
#include "engine/store/SqliteFiles.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <system_error>

namespace engine::sqlite {

namespace fs = std::filesystem;

namespace {
// A file: URI for an absolute path; '%', '?' and '#' would otherwise be read
// as escapes, the query or a fragment.
std::string FileUri(const std::string& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec) absolute = path;
    std::string uri = "file://";
    for (char c : absolute.string()) {
        if (c == '%')
            uri += "%25";
        else if (c == '?')
            uri += "%3f";
        else if (c == '#')
            uri += "%23";
        else
            uri += c;
    }
    return uri;
}
}  // namespace

bool MakeFolderFor(const std::string& path, std::string* problem) {
    const fs::path folder = fs::path(path).parent_path();
    // A bare file name lies in the current folder, so there is nothing to make.
    if (folder.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    if (fs::exists(folder, ec)) {
        *problem = folder.string() + " is not a folder";
        return false;
    }
    fs::create_directories(folder, ec);
    if (ec) {
        *problem = "the folder " + folder.string() + " cannot be created: " + ec.message();
        return false;
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

std::string FolderProblem(const std::string& path) {
    return "the folder " + FolderOf(path) +
           " cannot be written (the store keeps its -wal and -shm files there)";
}

bool WriteProtected(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing file, or one whose status cannot be read, counts as not protected; the later open
    // then reports the real reason.
    if (ec || !fs::exists(status)) return false;
    constexpr fs::perms anyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Mode 0444 has no write bit and gives true; 0644 keeps the owner's bit and gives false.
    return (status.permissions() & anyWrite) == fs::perms::none;
}

std::vector<StoreEntry> ReadEntries(sqlite3* db) {
    std::vector<StoreEntry> out;
    sqlite3_stmt* stmt = nullptr;
    // Preparing fails when the table does not exist, which is how an empty database yields an
    // empty list.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv ORDER BY key", -1, &stmt, nullptr) != SQLITE_OK)
        return out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        StoreEntry e;
        e.key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        // For text, the length is asked after the text itself, because fetching the text may
        // convert the value and change its byte count. Passing the length keeps any zero bytes
        // inside the value.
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

std::string ErrorText(sqlite3* db) {
    if (!db) return "out of memory";
    std::string text = sqlite3_errmsg(db);
    if (const int e = sqlite3_system_errno(db); e != 0)
        text += " (" + std::generic_category().message(e) + ")";
    return text;
}

bool IsDamage(int resultCode) {
    // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
    // 267 & 0xff is 11, SQLITE_CORRUPT.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsNoWriteAccess(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

int QuickCheck(sqlite3* db, std::string* why) {
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc != SQLITE_OK) {
        *why = ErrorText(db);
        return rc;
    }
    rc = sqlite3_step(check);
    // A sound file answers with the single row "ok"; otherwise the rows describe problems, and the
    // first is enough here. The text belongs to the statement, so it is copied before the
    // finalize.
    if (rc == SQLITE_ROW) {
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const std::string verdict = first ? first : "";
        sqlite3_finalize(check);
        if (verdict == "ok") return SQLITE_OK;
        *why = "integrity check: " + verdict;
        return SQLITE_CORRUPT;
    }
    *why = ErrorText(db);
    sqlite3_finalize(check);
    return rc;
}

int OpenForReading(const std::string& path, sqlite3** db) {
    std::error_code ec;
    const auto walSize = fs::file_size(path + "-wal", ec);
    // For a missing file file_size() sets ec and returns the largest possible value, so ec has to
    // be tested before the size.
    const bool walHasContent = !ec && walSize > 0;
    // Immutable would skip what the WAL file holds; only a WAL file with
    // content needs the locking (and the -shm file) to be read.
    // The -shm file, when there is one, is only read: SQLite then builds its
    // index of the log in memory rather than rewriting the file.
    const bool shmExists = fs::exists(path + "-shm", ec);
    const std::string uri = FileUri(path) + (!walHasContent ? "?immutable=1"
                                             : shmExists    ? "?mode=ro&readonly_shm=1"
                                                            : "?mode=ro");
    return sqlite3_open_v2(uri.c_str(), db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
}

void SyncLog(sqlite3* db) {
    sqlite3_file* log = nullptr;
    // The log pointer, or its method table, is null while no log file is open. The sync's result
    // is ignored, so a failure here does not stop the store from opening.
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
        log->pMethods)
        log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
}

std::string MoveAside(const std::string& path, std::string* error) {
    // The mode bits are checked by hand because a rename by root would succeed in a read-only
    // folder.
    if (WriteProtected(FolderOf(path))) {
        *error = "could not be moved aside: the folder " + FolderOf(path) + " is read-only";
        return {};
    }
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::error_code ec;
    // The first copy in a second is named like "p.db.corrupt-1700000000", the next
    // "p.db.corrupt-1700000000-2".
    std::string aside = path + ".corrupt-" + std::to_string(stamp);
    // Never overwrite an earlier damaged copy from the same second.
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = path + ".corrupt-" + std::to_string(stamp) + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        *error = "could not be moved aside to " + aside + ": " + ec.message();
        return {};
    }
    // The side files follow the database under its new name: SQLite finds them by name, so a log
    // left behind would sit beside the fresh file, and the moved copy would lack the writes still
    // in it. Their failures are ignored, as the main file has already moved.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    return aside;
}

}  // namespace engine::sqlite
