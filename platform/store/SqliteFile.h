#pragma once
#include <string>

struct sqlite3;

// What the game's SQLite files (preferences, analytics, remote-config cache) share when
// opening fails. Only a file SQLite itself calls "not a database" or "corrupt" is moved
// aside; a full disk, a lock or a read-only folder leave the file untouched, because the
// save in it is still good.
class SqliteFile {
public:
    // True for the result codes that mean the file holds no usable database.
    static bool IsNotADatabase(int resultCode);
    // The reason of the last failure on `db` (or of `resultCode` when db is null).
    static std::string Reason(sqlite3* db, int resultCode);
    // Renames `path` and its -wal / -shm companions to `path`.broken-<time>[-n], never
    // over an earlier one. Returns the new name, or "" with `error` set when the file
    // could not be moved (then nothing was moved).
    static std::string MoveAside(const std::string& path, std::string& error);
    // Closes a connection whose open failed. SQLite would delete the -wal of a file it
    // cannot read, and with it the committed transactions a good file may still need.
    static void CloseKeepingJournal(sqlite3*& db);
    // `path` as a "file:" URI, for opening with URI parameters.
    static std::string Uri(const std::string& path);
};
