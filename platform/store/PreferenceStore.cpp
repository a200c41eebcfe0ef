#include "platform/store/PreferenceStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>

#include "platform/core/Debug.h"

namespace {
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID;";
}

PreferenceStore::PreferenceStore(std::string file) : file_(std::move(file)) {
    if (file_.empty()) return;
    if (Open() && LoadAll()) return;
    std::string why = db_ ? sqlite3_errmsg(db_) : "cannot open";
    Close();
    MoveAside(why);
    if (!Open() || !LoadAll()) {
        Debug::LogError("Preference store " + file_ + " cannot be created; progress will not be saved");
        Close();
        values_.clear();
    }
}

PreferenceStore::~PreferenceStore() {
    Commit();
    Close();
}

bool PreferenceStore::Open() {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(db_, 2000);
    // WAL with normal sync: a committed frame survives a killed process.
    if (sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    return sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool PreferenceStore::LoadAll() {
    values_.clear();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &st, nullptr) != SQLITE_OK) return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        Value v{static_cast<Kind>(sqlite3_column_int(st, 1)), 0, 0, {}};
        switch (v.kind) {
            case Kind::Int: v.i = sqlite3_column_int(st, 2); break;
            case Kind::Float: v.f = static_cast<float>(sqlite3_column_double(st, 2)); break;
            case Kind::String: {
                const unsigned char* t = sqlite3_column_text(st, 2);
                v.s.assign(t ? reinterpret_cast<const char*>(t) : "", sqlite3_column_bytes(st, 2));
                break;
            }
            default: continue;  // unknown kinds are skipped, never misread
        }
        values_.emplace(std::move(key), std::move(v));
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

void PreferenceStore::Close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void PreferenceStore::MoveAside(const std::string& why) {
    namespace fs = std::filesystem;
    std::string aside = file_ + ".broken-" + std::to_string(std::time(nullptr));
    std::error_code ec;
    fs::rename(file_, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) fs::remove(file_ + suffix, ec);
    Debug::LogError("Preference store " + file_ + " is not a valid store (" + why + "); moved aside to " + aside +
                    " and started fresh");
}

const PreferenceStore::Value* PreferenceStore::Get(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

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
    if (!dirty_.contains(key)) dirty_.emplace(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    dirty_.clear();
    deleteAll_ = true;
}

bool PreferenceStore::Commit() {
    if (!db_ || !hasPendingChanges()) {
        if (!db_) { dirty_.clear(); deleteAll_ = false; }
        return true;
    }
    auto fail = [&](const char* what) {
        Debug::LogError(std::string("Preference store: ") + what + ": " + sqlite3_errmsg(db_));
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot begin");
    if (deleteAll_ && sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot clear");
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    if (sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)", -1, &put, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr) != SQLITE_OK) {
        sqlite3_finalize(put);
        sqlite3_finalize(del);
        return fail("cannot prepare");
    }
    bool ok = true;
    for (const auto& key : dirty_) {
        const Value* v = Get(key);
        sqlite3_stmt* st = v ? put : del;
        sqlite3_reset(st);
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
    if (!ok) return fail("cannot write");
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("cannot commit");
    dirty_.clear();
    deleteAll_ = false;
    return true;
}
