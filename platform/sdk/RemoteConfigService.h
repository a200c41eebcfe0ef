#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class SdkDispatcher;
class Settings;
class SqliteDatabase;

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };
// How an asynchronous task ended.
enum class TaskOutcome { Completed, Faulted, Canceled };

// What the last fetch did. Times are seconds since 1970-01-01 UTC; 0 means never.
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    double fetchTime = 0;         // of the last successful fetch
    double throttledEndTime = 0;  // when the last throttling period ends
};

// Behaviour of the local remote configuration, from the "remoteConfig" object of the
// settings file.
struct RemoteConfigSettings {
    std::string source;                   // JSON file of key: integer; relative to the config folder; empty: none
    double latencySeconds = 0.5;          // from a fetch request to its completion
    double cacheLifetimeSeconds = 43200;  // a fetch this soon after a successful one reuses it
    int64_t fetchesPerHour = 5;           // fetches that read the source; more are throttled

    static RemoteConfigSettings FromSettings(const Settings& settings);
};

// A local remote configuration. Fetched values are kept in a SQLite cache in the user
// folder and take effect when activated, normally at the next launch; activated values
// stay active across launches until the next activation replaces them.
// Completions arrive on the main thread on a later frame.
class RemoteConfigService {
public:
    // cachePath: the SQLite file; configDir: where a relative source is looked up.
    RemoteConfigService(SdkDispatcher& dispatcher, RemoteConfigSettings settings, std::string cachePath,
                        std::string configDir);
    ~RemoteConfigService();

    void SetDefaults(const std::map<std::string, int64_t>& defaults);
    // Makes the values of the last successful fetch the active ones; false when no
    // fetch brought anything since the last activation.
    bool ActivateFetched();
    void FetchAsync(std::function<void(TaskOutcome)> done);

    // The active value, else the registered default, else 0.
    int64_t GetLong(const std::string& key) const;
    const ConfigInfo& Info() const { return info_; }

    // The server's answer: a JSON object of whole numbers. Other members are left out with
    // one line each; false (one line) when it is no object.
    static bool ParseSource(std::string_view text, const std::string& origin, std::map<std::string, int64_t>& values);


private:
    void CompleteFetch(const std::function<void(TaskOutcome)>& done);
    bool ReadSource(std::map<std::string, int64_t>& values);
    void SaveInfo();
    void LoadState();

    SdkDispatcher& dispatcher_;
    RemoteConfigSettings settings_;
    std::string configDir_;
    std::unique_ptr<SqliteDatabase> db_;
    std::map<std::string, int64_t> defaults_;
    std::map<std::string, int64_t> active_;
    ConfigInfo info_;
    int fetchesInFlight_ = 0;
};
