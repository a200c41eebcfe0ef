/*
 * Helpers for SQLite files that fail to open: they classify the result code, word the reason,
 * close the connection and rename the file out of the way. The reason has to be read before the
 * close, and the close has to come before the rename.
 */
#include "platform/store/SqliteFile.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool SqliteFile::IsNotADatabase(int resultCode) {
    // Extended codes keep the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
    int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string SqliteFile::Reason(sqlite3* db, int resultCode) {
    if (db && sqlite3_errcode(db) != SQLITE_OK) return sqlite3_errmsg(db);
    return sqlite3_errstr(resultCode);
}

std::string SqliteFile::MoveAside(const std::string& path, std::string& error) {
    std::error_code ec;
    std::string base = path + ".broken-" + std::to_string(std::time(nullptr));
    std::string aside = base;
    // Never over an earlier broken file, nor over its companions.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec) || fs::exists(aside + "-shm", ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    // The journal belongs to the moved file: it goes with it, never into the fresh one.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string companion = path + suffix;
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, aside + suffix, ec);
        // A journal that cannot be moved is deleted, so a new file at this path does not meet it.
        if (ec) fs::remove(companion, ec);
    }
    return aside;
}

std::string SqliteFile::Uri(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    // Unsigned, so bytes from 0x80 up are not taken for control characters. For '?', 0x3F, the
    // digits are 3 and F, giving %3F.
    for (unsigned char ch : path) {
        if (ch == '%' || ch == '?' || ch == '#' || ch < 0x20) {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

void SqliteFile::CloseKeepingJournal(sqlite3*& db) {
    if (!db) return;
    int keep = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    sqlite3_close(db);
    // Nulled through the reference, so the owner sees the connection is gone.
    db = nullptr;
}
