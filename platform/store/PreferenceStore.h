#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct sqlite3;

// The player's key-value store. Reads and writes work on memory at once; Commit writes
// every change since the last commit in one SQLite transaction (the engine commits at
// the end of each frame and at exit), so a crash loses at most the current frame and
// never tears a value.
//
// A key holds one type at a time. Reading it as another type gives the default, exactly
// as reading an absent key does.
//
// Only a file SQLite calls "not a database" or "corrupt" is moved aside. Any other
// failure (full disk, lock, read-only folder) keeps the file untouched: a store that could
// not be read runs unsaved for the session; one that stops accepting writes keeps the
// changes in memory and retries at a slow pace. Each change of state is one log line.
class PreferenceStore {
public:
    // An empty path keeps the store in memory only.
    explicit PreferenceStore(std::string file);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    bool HasKey(std::string_view key) const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes pending changes; false if the disk refused them, in which case they stay
    // pending. While writes fail, commits before the next retry time do nothing; `force`
    // tries at once (exit).
    bool Commit(bool force = false);
    bool hasPendingChanges() const { return deleteAll_ || !dirty_.empty(); }
    // False while progress is not reaching the disk (unreadable store, refused writes).
    bool isSaving() const { return !unsaved_ && !failing_; }
    // Seconds between write attempts while the disk refuses them.
    void SetRetryInterval(double seconds) { retrySeconds_ = seconds; }
    const std::string& file() const { return file_; }
    size_t size() const { return values_.size(); }

private:
    enum class Kind : uint8_t { Int = 0, Float = 1, String = 2 };
    struct Value {
        Kind kind;
        int32_t i = 0;
        float f = 0;
        std::string s;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    int Open();
    int CheckSchema();
    int Migrate(bool hasKey, bool hasKind, bool hasValue);
    int LoadAll();
    void Close();
    void RunUnsaved(const std::string& why);
    bool WritePending();
    void Put(std::string_view key, Value v);
    const Value* Get(std::string_view key) const;

    std::string file_;
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
    std::unordered_set<std::string, Hash, std::equal_to<>> dirty_;
    bool deleteAll_ = false;
    bool unsaved_ = false;  // the file could not be read: nothing is written this session
    bool failing_ = false;  // the last write was refused: retried at nextRetry_
    double retrySeconds_ = 30;
    double nextRetry_ = 0;  // steady-clock seconds
    std::string lastError_;
};
