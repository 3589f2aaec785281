#pragma once
// Helpers around one SQLite file for the progress store: telling damage from
// a lack of rights, opening a file that may only be read, and moving a
// damaged file aside.
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

struct sqlite3;

namespace engine::sqlite {

// Makes the folder that holds path when it is missing. False, with the
// reason in *problem, when it cannot be made or is not a folder.
bool MakeFolderFor(const std::string& path, std::string* problem);

// Every entry of the store's table, ordered by key; none when there is no
// table yet (an empty database someone else made).
std::vector<StoreEntry> ReadEntries(sqlite3* db);

// The folder that holds path ("." for a bare name), and what to say when
// it cannot be written.
std::string FolderOf(const std::string& path);
std::string FolderProblem(const std::string& path);

// True when path exists and nobody may write it by its mode bits. Root's
// rights ignore those bits; the store honours them anyway, so that a file or
// folder made read-only stays untouched whoever runs the game.
bool WriteProtected(const std::string& path);

// SQLite's last message on db, with the system's reason when there is one
// ("unable to open database file (Permission denied)").
std::string ErrorText(sqlite3* db);

// True for the result codes that mean the bytes are not a sound database
// (the file is damaged), as opposed to a lack of rights or a busy file.
bool IsDamage(int resultCode);
// True for the result codes that mean the file or its folder cannot be
// written by this user.
bool IsNoWriteAccess(int resultCode);

// Runs SQLite's quick check: SQLITE_OK when the file is sound, SQLITE_CORRUPT
// when the check reports a problem, otherwise the code that stopped it; *why
// says what went wrong.
int QuickCheck(sqlite3* db, std::string* why);

// Opens path for reading only: a WAL file with content is read through
// SQLite's usual locking, with the -shm file beside it only read (SQLite
// then builds its index of the log in memory; a missing -shm is made where
// the folder allows); otherwise the file is opened as immutable, which needs
// neither the -shm file nor the right to create one (a read-only folder). Returns the open result code; *db
// is set even on failure (close it).
int OpenForReading(const std::string& path, sqlite3** db);

// Syncs the open store's log file. SQLite syncs the folder too at the first
// sync of a connection's log (it takes the log for a new file); doing it when
// the store opens pays that at start-up rather than at the first save.
void SyncLog(sqlite3* db);

// Renames path, with its -wal and -shm files, to "<path>.corrupt-<unix
// time>" (never over an earlier copy). Returns the new name, or empty with
// the reason in *error.
std::string MoveAside(const std::string& path, std::string* error);

}  // namespace engine::sqlite
