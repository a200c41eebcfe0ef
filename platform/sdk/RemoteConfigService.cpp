/*
 * Serves whole-number settings by key, from values fetched out of a JSON source file and cached in
 * SQLite. A fetch goes through FetchAsync, a delayed dispatcher task and CompleteFetch, which
 * stores the result in the "fetched" slot. Lookups do not see it until ActivateFetched moves it to
 * the "active" slot and reloads the map in memory. Status, fetch time and throttling are kept in
 * the database too, so they carry over to the next launch.
 */
#include "platform/sdk/RemoteConfigService.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/JsonValue.h"
#include "platform/sdk/SdkDispatcher.h"
#include "platform/sdk/Settings.h"
#include "platform/sdk/SqliteDatabase.h"
#include "platform/sdk/WallClock.h"

namespace {

using V = SqliteDatabase::Value;

constexpr double kThrottleWindowSeconds = 3600;

// The value column of config_meta has no declared type, so SQLite stores integers and reals there
// as they are given.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS config_values(slot TEXT NOT NULL, key TEXT NOT NULL, value INTEGER NOT NULL,"
    " PRIMARY KEY(slot, key));"
    "CREATE TABLE IF NOT EXISTS config_meta(name TEXT PRIMARY KEY, value);"
    "CREATE TABLE IF NOT EXISTS config_fetches(time REAL NOT NULL);";

}  // namespace

RemoteConfigSettings RemoteConfigSettings::FromSettings(const Settings& s) {
    RemoteConfigSettings r;
    r.source = s.GetString("remoteConfig.source", r.source);
    r.latencySeconds = s.GetNumber("remoteConfig.latencySeconds", r.latencySeconds);
    r.cacheLifetimeSeconds = s.GetNumber("remoteConfig.cacheLifetimeSeconds", r.cacheLifetimeSeconds);
    r.fetchesPerHour = s.GetInt("remoteConfig.fetchesPerHour", r.fetchesPerHour);
    // Only the two durations are raised to 0. A fetchesPerHour of 0 or less stays as it is and
    // throttles every fetch that the cache does not answer.
    if (r.latencySeconds < 0) r.latencySeconds = 0;
    if (r.cacheLifetimeSeconds < 0) r.cacheLifetimeSeconds = 0;
    return r;
}

RemoteConfigService::RemoteConfigService(SdkDispatcher& dispatcher, RemoteConfigSettings settings,
                                         std::string cachePath, std::string configDir)
    : dispatcher_(dispatcher),
      settings_(std::move(settings)),
      configDir_(std::move(configDir)),
      db_(std::make_unique<SqliteDatabase>()) {
    // The tables have to exist before LoadState queries them.
    db_->Open(cachePath, kSchema);
    LoadState();
}

RemoteConfigService::~RemoteConfigService() = default;

void RemoteConfigService::LoadState() {
    for (const auto& row : db_->Query("SELECT key, value FROM config_values WHERE slot = 'active'"))
        active_[row[0].text] = row[1].integer;
    for (const auto& row : db_->Query("SELECT name, value FROM config_meta")) {
        const std::string& name = row[0].text;
        const V& v = row[1];
        // Takes a time stored either as a real or as an integer.
        double number = v.kind == V::Kind::Real ? v.real : static_cast<double>(v.integer);
        if (name == "lastFetchStatus") info_.lastFetchStatus = static_cast<LastFetchStatus>(v.integer);
        if (name == "lastFetchFailureReason") info_.lastFetchFailureReason = static_cast<FetchFailureReason>(v.integer);
        if (name == "fetchTime") info_.fetchTime = number;
        if (name == "throttledEndTime") info_.throttledEndTime = number;
    }
}

void RemoteConfigService::SaveInfo() {
    const std::string sql = "INSERT OR REPLACE INTO config_meta(name, value) VALUES(?, ?)";
    db_->Run(sql, {V::Text("lastFetchStatus"), V::Int(static_cast<int64_t>(info_.lastFetchStatus))});
    db_->Run(sql, {V::Text("lastFetchFailureReason"), V::Int(static_cast<int64_t>(info_.lastFetchFailureReason))});
    db_->Run(sql, {V::Text("fetchTime"), V::Real(info_.fetchTime)});
    db_->Run(sql, {V::Text("throttledEndTime"), V::Real(info_.throttledEndTime)});
}

void RemoteConfigService::SetDefaults(const std::map<std::string, int64_t>& defaults) {
    for (const auto& [key, value] : defaults) defaults_[key] = value;
}

bool RemoteConfigService::ActivateFetched() {
    auto pending = db_->Query("SELECT value FROM config_meta WHERE name = 'fetchedPending'");
    if (pending.empty() || pending[0][0].integer == 0) return false;
    // The active rows are deleted before the fetched ones are renamed, since (slot, key) is the
    // primary key and a key present in both slots would clash. The transaction keeps the swap and
    // the cleared flag together, so a second call returns false until another fetch stores values.
    db_->Run("BEGIN");
    db_->Run("DELETE FROM config_values WHERE slot = 'active'");
    db_->Run("UPDATE config_values SET slot = 'active' WHERE slot = 'fetched'");
    db_->Run("INSERT OR REPLACE INTO config_meta(name, value) VALUES('fetchedPending', 0)");
    db_->Run("COMMIT");
    active_.clear();
    for (const auto& row : db_->Query("SELECT key, value FROM config_values WHERE slot = 'active'"))
        active_[row[0].text] = row[1].integer;
    return true;
}

int64_t RemoteConfigService::GetLong(const std::string& key) const {
    // An activated value wins over a default, and a key found in neither map gives 0.
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return 0;
}

void RemoteConfigService::FetchAsync(std::function<void(TaskOutcome)> done) {
    // Counted because fetches may overlap: CompleteFetch uses it to go on reporting Pending while
    // others are still waiting.
    ++fetchesInFlight_;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    dispatcher_.Post([this, done = std::move(done)] { CompleteFetch(done); }, settings_.latencySeconds);
}

bool RemoteConfigService::ReadSource(std::map<std::string, int64_t>& values) {
    if (settings_.source.empty()) return true;  // no server configured: it has no values
    std::string path = settings_.source;
    // A relative source is looked up under configDir_; one that starts with a slash is used as it
    // is.
    if (path.front() != '/' && !configDir_.empty()) path = configDir_ + "/" + path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Debug::LogError("Remote config: cannot read the source " + path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseSource(text.str(), path, values);
}

bool RemoteConfigService::ParseSource(std::string_view text, const std::string& origin,
                                      std::map<std::string, int64_t>& values) {
    std::string error;
    JsonValue root = JsonValue::Parse(text, &error);
    if (!root.isObject()) {
        Debug::LogError("Remote config: " + origin + ": " + (error.empty() ? "not a JSON object" : error));
        return false;
    }
    for (const auto& [key, value] : root.members()) {
        // One bad member does not fail the fetch: {"a": 3, "b": "x"} stores a = 3, logs b and
        // still succeeds.
        if (value.isInteger())
            values[key] = value.asInt64();
        else
            Debug::LogError("Remote config: " + origin + ": \"" + key + "\" is not a whole number; left out");
    }
    return true;
}

void RemoteConfigService::CompleteFetch(const std::function<void(TaskOutcome)>& done) {
    --fetchesInFlight_;
    double now = WallClock::UtcNow();
    TaskOutcome outcome = TaskOutcome::Completed;
    // A fetch time later than now, as after the clock was set back, does not count as fresh. With
    // a lifetime of 100 and a fetch at 1000, a fetch completing at 1099 is served from the cache
    // and one at 1100 reads the source.
    bool cached = info_.fetchTime > 0 && now >= info_.fetchTime &&
                  now - info_.fetchTime < settings_.cacheLifetimeSeconds;
    if (cached) {
        // Still fresh: the last fetch stands, the source is not asked again.
        info_.lastFetchStatus = LastFetchStatus::Success;
    } else {
        // Rows older than the window go first, so the count below covers just the last hour.
        // Cached fetches add no row and use up none of the limit.
        db_->Run("DELETE FROM config_fetches WHERE time <= ?", {V::Real(now - kThrottleWindowSeconds)});
        auto recent = db_->Query("SELECT count(*), min(time) FROM config_fetches");
        int64_t count = recent.empty() ? 0 : recent[0][0].integer;
        std::map<std::string, int64_t> values;
        if (count >= settings_.fetchesPerHour) {
            double oldest = recent[0][1].kind == V::Kind::Real ? recent[0][1].real : now;
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            // The next slot frees up when the oldest counted fetch leaves the window: one made at
            // 1000 gives an end time of 4600. With no fetch on record the window is counted from
            // now.
            info_.throttledEndTime = oldest + kThrottleWindowSeconds;
            outcome = TaskOutcome::Faulted;
        } else {
            // Recorded before the source is read, so a failed read counts against the hourly limit
            // as well.
            db_->Run("INSERT INTO config_fetches(time) VALUES(?)", {V::Real(now)});
            if (!ReadSource(values)) {
                info_.lastFetchStatus = LastFetchStatus::Failure;
                info_.lastFetchFailureReason = FetchFailureReason::Error;
                outcome = TaskOutcome::Faulted;
            } else {
                db_->Run("BEGIN");
                // The slot is replaced, not merged. A key dropped from the source is gone after
                // the next activation, and GetLong falls back to its default.
                db_->Run("DELETE FROM config_values WHERE slot = 'fetched'");
                for (const auto& [key, value] : values)
                    db_->Run("INSERT INTO config_values(slot, key, value) VALUES('fetched', ?, ?)",
                             {V::Text(key), V::Int(value)});
                db_->Run("INSERT OR REPLACE INTO config_meta(name, value) VALUES('fetchedPending', 1)");
                db_->Run("COMMIT");
                info_.lastFetchStatus = LastFetchStatus::Success;
                info_.fetchTime = now;
            }
        }
    }
    // Saved before the line below may put Pending back, so the database holds the outcome of this
    // fetch.
    SaveInfo();
    if (fetchesInFlight_ > 0) info_.lastFetchStatus = LastFetchStatus::Pending;
    // Called last, when the state is up to date, so the receiver can activate the new values at
    // once.
    if (done) done(outcome);
}
