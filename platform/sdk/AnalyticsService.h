#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class SqliteDatabase;

// One stored event.
struct AnalyticsEvent {
    double time = 0;  // seconds since 1970-01-01 UTC
    std::string name;
    bool hasParameter = false;
    std::string parameterName, parameterValue;
};

// A local analytics sink: events (with at most one text parameter), user properties and
// the user id, each stored with its time in a SQLite file in the user folder, for
// whoever tunes the game to read with `lineracer --analytics-report`.
class AnalyticsService {
public:
    static constexpr const char* kFileName = "analytics.sqlite";

    explicit AnalyticsService(std::string path);
    ~AnalyticsService();

    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    void SetUserProperty(const std::string& name, const std::string& value);
    void SetUserId(const std::string& id);

    // What the store holds, oldest first (the report and tests read it).
    std::vector<AnalyticsEvent> Events() const;
    std::string UserProperty(const std::string& name) const;  // "" when never set
    std::string UserId() const;                                // the latest, "" when none
    const std::string& path() const { return path_; }

    // Prints the events per name (with their parameter values), the user id and the
    // user properties of the store at `path`. Returns 0, or 1 with an error line when
    // the file exists but cannot be read.
    static int PrintReport(const std::string& path, std::ostream& out);

private:
    std::string path_;
    std::unique_ptr<SqliteDatabase> db_;
};

// `lineracer --analytics-report`: the report of the store in `userDir` (empty: the
// player's data folder). Returns the process exit code.
int PrintAnalyticsReport(std::ostream& out, const std::string& userDir = "");
