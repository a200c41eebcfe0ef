#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A small SQLite file for the local services (remote-config cache, analytics store).
// Only platform/sdk sources include this header. A file SQLite calls not a database or
// corrupt is moved aside with one error line and a fresh one is started; any other
// failure (full disk, lock) leaves the file as it is, and the database stays closed and
// every call does nothing.
class SqliteDatabase {
public:
    // One bound or read column value.
    struct Value {
        enum class Kind { Null, Integer, Real, Text } kind = Kind::Null;
        int64_t integer = 0;
        double real = 0;
        std::string text;
        static Value Int(int64_t v) { return {Kind::Integer, v, 0, {}}; }
        static Value Real(double v) { return {Kind::Real, 0, v, {}}; }
        static Value Text(std::string v) { return {Kind::Text, 0, 0, std::move(v)}; }
        static Value Null() { return {}; }
    };
    using Row = std::vector<Value>;

    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens or creates `path` and runs `schema` (statements separated by ';').
    // readOnly opens an existing file only, never moves it aside, never creates it.
    bool Open(const std::string& path, const std::string& schema, bool readOnly = false);
    void Close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // One statement with '?' parameters; false (with one error line) when it fails.
    bool Run(const std::string& sql, const std::vector<Value>& params = {});
    std::vector<Row> Query(const std::string& sql, const std::vector<Value>& params = {});

private:
    bool OpenRaw(const std::string& path, bool readOnly);
    bool Prepare(const std::string& sql, const std::vector<Value>& params, sqlite3_stmt** out);
    void Report(const std::string& what);

    sqlite3* db_ = nullptr;
    std::string path_;
    bool failing_ = false;
};
