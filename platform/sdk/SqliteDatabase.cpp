/*
 * Wraps one SQLite connection, held in db_ and null while the database is closed. Open makes the
 * connection and applies the schema; after that Run and Query both go through Prepare, which
 * compiles a statement and binds its values, and then step and finalize it. Statement failures go
 * to Report, which logs the first one and stays silent until a Run or Query succeeds and clears
 * failing_. With no connection, Run returns false and Query returns no rows, without a log line.
 */
#include "platform/sdk/SqliteDatabase.h"

#include <filesystem>
#include <system_error>

#include <sqlite3.h>

#include "platform/core/Debug.h"
#include "platform/store/SqliteFile.h"

SqliteDatabase::~SqliteDatabase() { Close(); }

void SqliteDatabase::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// One line per spell of failures: a full disk would otherwise log every event.
void SqliteDatabase::Report(const std::string& what) {
    if (failing_) return;
    failing_ = true;
    // SQLite's message is read from the live connection, so Report has to run before the
    // connection is closed; with db_ null only the path and the given text are logged.
    Debug::LogError(path_ + ": " + what + (db_ ? std::string(": ") + sqlite3_errmsg(db_) : std::string()) +
                    " (further failures are not logged until it works again)");
}

bool SqliteDatabase::OpenRaw(const std::string& path, bool readOnly) {
    int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 usually hands back a handle even when it fails, so it has to be closed
        // before db_ is cleared.
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // A statement that meets another connection's lock keeps trying for up to 2000 ms before it
    // fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    return true;
}

bool SqliteDatabase::Open(const std::string& path, const std::string& schema, bool readOnly) {
    Close();
    path_ = path;
    if (readOnly) {
        if (!OpenRaw(path, true)) return false;
        // A quick read tells a database from another file.
        if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
            Report("not a readable database");
            Close();
            return false;
        }
        return true;
    }
    std::error_code ec;
    // The error-code overload does not throw when a folder cannot be made; the open below then
    // fails and is logged.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    int rc = SQLITE_OK;
    std::string why;
    // One attempt at opening the file and laying it out. It leaves rc and why behind, from which
    // the code below chooses between moving the file aside and leaving it.
    auto usable = [&] {
        rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, 2000);
            // Laying out a new file needs no disk syncs (a file cut short by a power loss is
            // moved aside and started afresh at the next open); everything after it keeps
            // WAL with normal syncs. An existing file's schema writes nothing.
            std::string sql = "PRAGMA synchronous=OFF; PRAGMA journal_mode=WAL; " + schema + "; PRAGMA synchronous=NORMAL;";
            rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) return true;
        why = SqliteFile::Reason(db_, rc);
        SqliteFile::CloseKeepingJournal(db_);
        return false;
    };
    if (usable()) return true;
    // Only a file that holds no database is moved aside; a full disk or a lock leave it be.
    if (SqliteFile::IsNotADatabase(rc)) {
        std::string error;
        std::string aside = SqliteFile::MoveAside(path, error);
        if (aside.empty()) {
            Debug::LogError(path + ": not a usable database (" + why + ") and it cannot be moved aside (" + error +
                            "); running without it");
            return false;
        }
        Debug::LogError(path + ": not a usable database (" + why + "); moved aside to " + aside + " and started afresh");
        if (usable()) return true;
    }
    Debug::LogError(path + ": cannot be used (" + why + "); the file is left as it is and the game runs without it");
    return false;
}

// On true the caller owns *out and must finalize it; on false there is no statement to finalize.
bool SqliteDatabase::Prepare(const std::string& sql, const std::vector<Value>& params, sqlite3_stmt** out) {
    *out = nullptr;
    if (!db_) return false;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, out, nullptr) != SQLITE_OK) {
        Report("cannot prepare \"" + sql + "\"");
        return false;
    }
    for (size_t i = 0; i < params.size(); ++i) {
        // SQLite numbers parameters from 1, so params[0] is bound to index 1.
        int index = static_cast<int>(i) + 1;
        const Value& v = params[i];
        switch (v.kind) {
            case Value::Kind::Null: sqlite3_bind_null(*out, index); break;
            case Value::Kind::Integer: sqlite3_bind_int64(*out, index, v.integer); break;
            case Value::Kind::Real: sqlite3_bind_double(*out, index, v.real); break;
            case Value::Kind::Text:
                // SQLITE_TRANSIENT makes SQLite copy the text, so params need not outlive the
                // statement.
                sqlite3_bind_text(*out, index, v.text.data(), static_cast<int>(v.text.size()), SQLITE_TRANSIENT);
                break;
        }
    }
    return true;
}

bool SqliteDatabase::Run(const std::string& sql, const std::vector<Value>& params) {
    sqlite3_stmt* stmt = nullptr;
    if (!Prepare(sql, params, &stmt)) return false;
    // One step completes a statement that returns no rows. SQLITE_ROW counts as success too, and
    // the row is dropped.
    int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        Report("cannot run \"" + sql + "\"");
        return false;
    }
    failing_ = false;
    return true;
}

std::vector<SqliteDatabase::Row> SqliteDatabase::Query(const std::string& sql, const std::vector<Value>& params) {
    std::vector<Row> rows;
    sqlite3_stmt* stmt = nullptr;
    if (!Prepare(sql, params, &stmt)) return rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        int n = sqlite3_column_count(stmt);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
                case SQLITE_INTEGER: row.push_back(Value::Int(sqlite3_column_int64(stmt, c))); break;
                case SQLITE_FLOAT: row.push_back(Value::Real(sqlite3_column_double(stmt, c))); break;
                case SQLITE_NULL: row.push_back(Value::Null()); break;
                default: {
                    // Blobs come here as well as text. The text is fetched before its size because
                    // fetching may convert the value, and the size must be that of the converted
                    // form.
                    const unsigned char* t = sqlite3_column_text(stmt, c);
                    int len = sqlite3_column_bytes(stmt, c);
                    row.push_back(Value::Text(t ? std::string(reinterpret_cast<const char*>(t), len) : std::string()));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    // A read that fails partway is reported, yet the rows read before the failure are still
    // returned.
    if (rc != SQLITE_DONE) Report("cannot read \"" + sql + "\"");
    else failing_ = false;
    sqlite3_finalize(stmt);
    return rows;
}
