/*
 * Keeps preferences in a memory map and mirrors them to one SQLite table. The constructor opens
 * the file, checks or rebuilds the table and loads its rows into values_; if that fails it starts
 * a fresh file or runs the session unsaved, with db_ null. Reads look only at values_, while
 * writes change values_ and note the key in dirty_, or set deleteAll_. Commit has WritePending
 * turn those notes into rows, using the value each key has at that moment. A failed transaction
 * leaves the notes in place for the next try.
 */
#include "platform/store/PreferenceStore.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "platform/core/Debug.h"
#include "platform/store/SqliteFile.h"

namespace {
// The value column has no declared type, so integers, reals and text are stored as they are bound.
// The kind column holds the numbers of the Kind enum, so renumbering the enum would change the
// meaning of saved files.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";

// The steady clock is used so that a change of the system time neither shortens nor stretches the
// wait between retries.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }
}  // namespace

PreferenceStore::PreferenceStore(std::string file) : file_(std::move(file)) {
    if (file_.empty()) return;
    int rc = Open();
    if (rc == SQLITE_OK) return;
    // The message belongs to the connection, so it is copied before the close.
    std::string why = SqliteFile::Reason(db_, rc);
    SqliteFile::CloseKeepingJournal(db_);
    // Loading may have stopped halfway, and a partial profile must not be mixed with what is read
    // next.
    values_.clear();
    if (!SqliteFile::IsNotADatabase(rc)) {
        RunUnsaved(why);
        return;
    }
    std::string error;
    std::string aside = SqliteFile::MoveAside(file_, error);
    if (aside.empty()) {
        RunUnsaved(why + "; it cannot be moved aside: " + error);
        return;
    }
    Debug::LogError("Preference store " + file_ + " is not a valid store (" + why + "); moved aside to " + aside +
                    " and started fresh");
    rc = Open();
    if (rc == SQLITE_OK) return;
    why = SqliteFile::Reason(db_, rc);
    SqliteFile::CloseKeepingJournal(db_);
    values_.clear();
    RunUnsaved(why);
}

PreferenceStore::~PreferenceStore() {
    // Forced, because this is the last chance to save and a pending retry time would otherwise
    // skip it.
    Commit(true);
    if (failing_ && hasPendingChanges())
        Debug::LogError("Preference store " + file_ + ": the last " + std::to_string(dirty_.size()) +
                        " changes could not be saved");
    Close();
}

// The session runs on the saved profile when it can at least be read (a read-only
// folder), else on a fresh one; either way nothing is written to the file.
void PreferenceStore::RunUnsaved(const std::string& why) {
    unsaved_ = true;
    auto readWith = [&](const std::string& name, int flags) {
        bool ok = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr) == SQLITE_OK &&
                  (sqlite3_busy_timeout(db_, 500), LoadAll() == SQLITE_OK);
        // Closed after a successful read too: values_ already holds the rows, and a null db_ is
        // how Commit knows there is nothing to write to.
        SqliteFile::CloseKeepingJournal(db_);
        return ok;
    };
    bool read = readWith(file_, SQLITE_OPEN_READONLY);
    // A read-only folder cannot hold the journal's shared-memory file; without a journal
    // the file alone is the whole profile and can be read as it stands.
    std::error_code ec;
    // With immutable=1 SQLite takes the file as unchanging, so it needs neither locks nor shared
    // memory.
    if (!read && std::filesystem::exists(file_, ec) && !std::filesystem::exists(file_ + "-wal", ec))
        read = readWith(SqliteFile::Uri(file_) + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    if (!read) values_.clear();
    Debug::LogError("Preference store " + file_ + " cannot be used (" + why + "); the file is left as it is" +
                    (read ? ", the saved profile was read," : "") + " and this session's progress will not be saved");
}

int PreferenceStore::Open() {
    // A failed open can still leave a handle in db_, which the constructor closes. SQLite reads
    // the file lazily, so one that is not a database may show up only in the later steps; that is
    // why each of them returns its code.
    int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_busy_timeout(db_, 2000);
    // WAL with normal sync: a committed frame survives a killed process.
    if ((rc = Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;")) != SQLITE_OK) return rc;
    if ((rc = CheckSchema()) != SQLITE_OK) return rc;
    return LoadAll();
}

// The table must have key as its primary key: without it every commit adds a row.
int PreferenceStore::CheckSchema() {
    sqlite3_stmt* st = nullptr;
    // For a missing table this yields no rows, which leaves any false and leads to creating it.
    // Column 1 is the column's name and column 5 its place in the primary key, counted from 1, or
    // 0 when it is not part of it.
    int rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool any = false, hasKey = false, hasKind = false, hasValue = false, keyIsPrimary = false;
    int primaryColumns = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        any = true;
        std::string name(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        int pk = sqlite3_column_int(st, 5);
        if (pk) ++primaryColumns;
        if (name == "key") { hasKey = true; keyIsPrimary = pk == 1; }
        if (name == "kind") hasKind = true;
        if (name == "value") hasValue = true;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return rc;
    if (!any) return Exec(db_, kSchema);
    // A key of (key, kind) gives places 1 and 2, so primaryColumns is 2 and the table is rebuilt:
    // it could hold two rows for one key.
    if (hasKey && hasKind && hasValue && keyIsPrimary && primaryColumns == 1) return SQLITE_OK;
    return Migrate(hasKey, hasKind, hasValue);
}

// Rebuilds a table of the wrong shape, keeping its rows: the last row written for a key
// wins; a missing kind is taken from the stored value's type. A table without key or
// value columns is kept under another name and a fresh one made.
int PreferenceStore::Migrate(bool hasKey, bool hasKind, bool hasValue) {
    // The whole rebuild is one transaction, so a failure at any step leaves the old table as it
    // was.
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return rc;
    std::string report;
    if (hasKey && hasValue) {
        // The numbers follow the Kind enum: a stored 0.5 has type real and gets kind 1, while text
        // gets 2.
        std::string kind = hasKind ? "kind" : "CASE typeof(value) WHEN 'integer' THEN 0 WHEN 'real' THEN 1 ELSE 2 END";
        // The cast makes keys 7 and '7' the same text key. With rows coins=5 and then coins=9, the
        // second insert replaces the first and 9 remains. Null keys are left out because the new
        // table refuses them.
        std::string copy = "INSERT OR REPLACE INTO prefs_migrated (key, kind, value) SELECT CAST(key AS TEXT), " + kind +
                           ", value FROM prefs WHERE key IS NOT NULL";
        rc = Exec(db_, "CREATE TABLE prefs_migrated (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID");
        // Oldest first, so the latest duplicate replaces the others (a table without
        // rowid has a primary key of its own and no duplicates to order).
        if (rc == SQLITE_OK && (rc = Exec(db_, (copy + " ORDER BY rowid").c_str())) != SQLITE_OK)
            rc = Exec(db_, copy.c_str());
        if (rc == SQLITE_OK) rc = Exec(db_, "DROP TABLE prefs");
        if (rc == SQLITE_OK) rc = Exec(db_, "ALTER TABLE prefs_migrated RENAME TO prefs");
        report = "rebuilt with its rows";
    } else {
        std::string kept = "prefs_unreadable_" + std::to_string(static_cast<long long>(std::time(nullptr)));
        // The rename frees the name prefs, without which the IF NOT EXISTS in kSchema would create
        // nothing.
        rc = Exec(db_, ("ALTER TABLE prefs RENAME TO " + kept).c_str());
        if (rc == SQLITE_OK) rc = Exec(db_, kSchema);
        report = "kept as table " + kept + " and a fresh one made";
    }
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
        Exec(db_, "ROLLBACK");
        return rc;
    }
    Debug::LogError("Preference store " + file_ + ": the prefs table had the wrong shape; " + report);
    return SQLITE_OK;
}

int PreferenceStore::LoadAll() {
    values_.clear();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k) continue;
        // The byte count is asked for after the text, so it is the length of the UTF-8 form. The
        // bytes are copied at once because the pointer is valid only until the next step.
        std::string key(reinterpret_cast<const char*>(k), sqlite3_column_bytes(st, 0));
        Value v{static_cast<Kind>(sqlite3_column_int(st, 1)), 0, 0, {}};
        switch (v.kind) {
            case Kind::Int: v.i = sqlite3_column_int(st, 2); break;
            case Kind::Float: v.f = static_cast<float>(sqlite3_column_double(st, 2)); break;
            case Kind::String: {
                const unsigned char* t = sqlite3_column_text(st, 2);
                v.s.assign(t ? reinterpret_cast<const char*>(t) : "", t ? sqlite3_column_bytes(st, 2) : 0);
                break;
            }
            default: continue;  // unknown kinds are skipped, never misread
        }
        values_.insert_or_assign(std::move(key), std::move(v));
    }
    sqlite3_finalize(st);
    // The normal end of the rows is reported as SQLITE_OK, so callers test for one success code.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

void PreferenceStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// The pointer goes straight into values_ and is valid until that key is erased or the map is
// cleared.
const PreferenceStore::Value* PreferenceStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Replaces the whole value, so a key can change type. Only the key is noted as dirty: ten writes
// to one key between commits become a single row write with the last value.
void PreferenceStore::Put(std::string_view key, Value v) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    it->second = std::move(v);
    if (!dirty_.contains(key)) dirty_.emplace(key);
}

bool PreferenceStore::HasKey(std::string_view key) const { return Get(key) != nullptr; }

int32_t PreferenceStore::GetInt(std::string_view key, int32_t def) const {
    const Value* v = Get(key);
    return v && v->kind == Kind::Int ? v->i : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    const Value* v = Get(key);
    return v && v->kind == Kind::Float ? v->f : def;
}

std::string PreferenceStore::GetString(std::string_view key, const std::string& def) const {
    const Value* v = Get(key);
    return v && v->kind == Kind::String ? v->s : def;
}

void PreferenceStore::SetInt(std::string_view key, int32_t value) { Put(key, Value{Kind::Int, value, 0, {}}); }
void PreferenceStore::SetFloat(std::string_view key, float value) { Put(key, Value{Kind::Float, 0, value, {}}); }
void PreferenceStore::SetString(std::string_view key, std::string value) { Put(key, Value{Kind::String, 0, 0, std::move(value)}); }

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    // A key that is in dirty_ but no longer in values_ is what WritePending turns into a row
    // delete.
    if (!dirty_.contains(key)) dirty_.emplace(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    // Earlier notes are covered by the full delete. Keys set afterwards are noted again and
    // written after it, so DeleteAll followed by SetInt("a", 1) leaves just that one row.
    dirty_.clear();
    deleteAll_ = true;
}

bool PreferenceStore::Commit(bool force) {
    if (!db_) {
        // In memory, or unsaved for this session: nothing to keep track of.
        dirty_.clear();
        deleteAll_ = false;
        return !unsaved_;
    }
    if (!hasPendingChanges()) return true;
    // With an interval of 30, a write refused at second 100 makes unforced commits return false
    // without touching the disk until second 130.
    if (failing_ && !force && Now() < nextRetry_) return false;
    if (WritePending()) {
        if (failing_) Debug::Log("Preference store " + file_ + " saves again");
        failing_ = false;
        return true;
    }
    // Logged only on the change into failure; later refusals are silent until a write succeeds.
    if (!failing_)
        Debug::LogError("Preference store " + file_ + " cannot save (" + lastError_ +
                        "); progress is kept in memory and saving is retried every " +
                        std::to_string(static_cast<int>(retrySeconds_)) + " s");
    failing_ = true;
    nextRetry_ = Now() + retrySeconds_;
    return false;
}

// One transaction with every change since the last commit; rolled back whole on failure.
bool PreferenceStore::WritePending() {
    auto fail = [&] {
        // Keep the reason for the caller's line: ROLLBACK would replace it.
        lastError_ = sqlite3_errmsg(db_);
        // Autocommit is on when BEGIN itself failed or SQLite has already rolled back, and then
        // there is no transaction to end.
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return false;
    };
    // IMMEDIATE takes the write lock now, so a lock held elsewhere is met before any row is
    // changed.
    if (Exec(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return fail();
    // Must come before the loop, or it would remove the rows written there.
    if (deleteAll_ && Exec(db_, "DELETE FROM prefs") != SQLITE_OK) return fail();
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)", -1, &put, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) != SQLITE_OK) {
        sqlite3_finalize(put);
        sqlite3_finalize(del);
        return fail();
    }
    bool ok = true;
    for (const auto& key : dirty_) {
        const Value* v = Get(key);
        sqlite3_stmt* st = v ? put : del;
        // A statement that has been stepped must be reset before its parameters can be bound
        // again.
        sqlite3_reset(st);
        // SQLITE_STATIC makes SQLite use these bytes without a copy. That holds because dirty_ and
        // values_ do not change while the loop runs.
        sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (v) {
            sqlite3_bind_int(st, 2, static_cast<int>(v->kind));
            switch (v->kind) {
                case Kind::Int: sqlite3_bind_int(st, 3, v->i); break;
                case Kind::Float: sqlite3_bind_double(st, 3, v->f); break;
                case Kind::String: sqlite3_bind_text(st, 3, v->s.data(), static_cast<int>(v->s.size()), SQLITE_STATIC); break;
            }
        }
        if (sqlite3_step(st) != SQLITE_DONE) { ok = false; break; }
    }
    sqlite3_finalize(put);
    sqlite3_finalize(del);
    if (!ok || Exec(db_, "COMMIT") != SQLITE_OK) return fail();
    // Cleared only once COMMIT has succeeded; before that the notes are the only record of what
    // the file lacks.
    dirty_.clear();
    deleteAll_ = false;
    return true;
}
