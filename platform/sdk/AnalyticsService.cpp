/*
 * Writes events, user properties and user ids to a SQLite file opened by the constructor, and
 * reads them back for callers or as a text report. Events and user ids are appended as new rows,
 * while a user property keeps a single row with its latest value. The report needs no service
 * object: it opens the given path through a database object of its own and checks that the
 * expected tables exist before it queries them.
 */
#include "platform/sdk/AnalyticsService.h"

#include <filesystem>
#include <ostream>
#include <system_error>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/UserPaths.h"
#include "platform/sdk/SdkTime.h"
#include "platform/sdk/SqliteDatabase.h"
#include "platform/sdk/WallClock.h"

namespace {

using V = SqliteDatabase::Value;

// IF NOT EXISTS lets the same script run at every open and leaves the rows of earlier launches in
// place. SQLite hands out the integer ids in rising order, so sorting by id gives insertion order
// even when the wall clock was set back between two rows.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, time REAL NOT NULL, name TEXT NOT NULL,"
    " parameter TEXT, value TEXT);"
    "CREATE INDEX IF NOT EXISTS events_by_name ON events(name);"
    "CREATE TABLE IF NOT EXISTS user_properties(name TEXT PRIMARY KEY, value TEXT NOT NULL, time REAL NOT NULL);"
    "CREATE TABLE IF NOT EXISTS user_ids(id INTEGER PRIMARY KEY, time REAL NOT NULL, user_id TEXT NOT NULL);";

}  // namespace

AnalyticsService::AnalyticsService(std::string path)
    : path_(std::move(path)), db_(std::make_unique<SqliteDatabase>()) {
    db_->Open(path_, kSchema);
}

AnalyticsService::~AnalyticsService() = default;

void AnalyticsService::LogEvent(const std::string& name) {
    // The parameter and value columns are left out and so become NULL, which Events reads back as
    // hasParameter false.
    db_->Run("INSERT INTO events(time, name) VALUES(?, ?)", {V::Real(WallClock::UtcNow()), V::Text(name)});
}

void AnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                const std::string& parameterValue) {
    db_->Run("INSERT INTO events(time, name, parameter, value) VALUES(?, ?, ?, ?)",
             {V::Real(WallClock::UtcNow()), V::Text(name), V::Text(parameterName), V::Text(parameterValue)});
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    // The name is the primary key, so setting a property again replaces its row, time included; no
    // earlier value is kept.
    db_->Run("INSERT OR REPLACE INTO user_properties(name, value, time) VALUES(?, ?, ?)",
             {V::Text(name), V::Text(value), V::Real(WallClock::UtcNow())});
}

void AnalyticsService::SetUserId(const std::string& id) {
    // Adds a row even when the id is unchanged. UserId takes the newest one, and the report counts
    // the rows as the number of times it was set.
    db_->Run("INSERT INTO user_ids(time, user_id) VALUES(?, ?)", {V::Real(WallClock::UtcNow()), V::Text(id)});
}

std::vector<AnalyticsEvent> AnalyticsService::Events() const {
    std::vector<AnalyticsEvent> events;
    for (const auto& row : db_->Query("SELECT time, name, parameter, value FROM events ORDER BY id")) {
        AnalyticsEvent e;
        e.time = row[0].real;
        e.name = row[1].text;
        e.hasParameter = row[2].kind != V::Kind::Null;
        e.parameterName = row[2].text;
        e.parameterValue = row[3].text;
        events.push_back(std::move(e));
    }
    return events;
}

std::string AnalyticsService::UserProperty(const std::string& name) const {
    auto rows = db_->Query("SELECT value FROM user_properties WHERE name = ?", {V::Text(name)});
    return rows.empty() ? std::string() : rows[0][0].text;
}

std::string AnalyticsService::UserId() const {
    auto rows = db_->Query("SELECT user_id FROM user_ids ORDER BY id DESC LIMIT 1");
    return rows.empty() ? std::string() : rows[0][0].text;
}

int AnalyticsService::PrintReport(const std::string& path, std::ostream& out) {
    std::error_code ec;
    // With the error code overload a failing check does not throw; it gives false, so it ends like
    // an absent file, with the notice and exit code 0.
    if (!std::filesystem::exists(path, ec)) {
        out << "No analytics recorded yet (" << path << ")\n";
        return 0;
    }
    SqliteDatabase db;
    if (!db.Open(path, "", true)) return 1;
    auto tables = db.Query("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                           "('events', 'user_properties', 'user_ids')");
    // All three tables must be there, because the queries below read each of them; a database
    // holding only two of them is refused.
    if (tables.empty() || tables[0][0].integer != 3) {
        Debug::LogError(path + ": not an analytics store");
        return 1;
    }
    out << "Analytics report of " << path << "\n\nEvents (count, first and last time):\n";
    auto events = db.Query("SELECT name, count(*), min(time), max(time) FROM events GROUP BY name ORDER BY name");
    if (events.empty()) out << "  none\n";
    for (const auto& e : events) {
        out << "  " << e[0].text << "  " << e[1].integer << "  " << FormatLocalTime(e[2].real)
            << " .. " << FormatLocalTime(e[3].real) << "\n";
        // Events without a parameter are in the total above but not in this breakdown, so its
        // counts can add up to less. An event logged 5 times, twice with level = 3, prints 5 and
        // below it "level = 3  2".
        auto values = db.Query(
            "SELECT parameter, value, count(*) FROM events WHERE name = ? AND parameter IS NOT NULL "
            "GROUP BY parameter, value ORDER BY parameter, count(*) DESC, value",
            {V::Text(e[0].text)});
        for (const auto& v : values) out << "      " << v[0].text << " = " << v[1].text << "  " << v[2].integer << "\n";
    }
    // The inner count covers the whole table, while LIMIT 1 keeps just the newest id, so one row
    // carries both.
    auto ids = db.Query("SELECT user_id, time, (SELECT count(*) FROM user_ids) FROM user_ids ORDER BY id DESC LIMIT 1");
    out << "\nUser id: ";
    if (ids.empty())
        out << "none\n";
    else
        out << ids[0][0].text << "  (last set " << FormatLocalTime(ids[0][1].real) << "; set "
            << ids[0][2].integer << " times)\n";
    out << "\nUser properties:\n";
    auto props = db.Query("SELECT name, value, time FROM user_properties ORDER BY name");
    if (props.empty()) out << "  none\n";
    for (const auto& p : props)
        out << "  " << p[0].text << " = " << p[1].text << "  (" << FormatLocalTime(p[2].real) << ")\n";
    return 0;
}

int PrintAnalyticsReport(std::ostream& out, const std::string& userDir) {
    std::string dir = userDir.empty() ? UserPaths::DataDir() : userDir;
    return AnalyticsService::PrintReport(dir + "/" + AnalyticsService::kFileName, out);
}
