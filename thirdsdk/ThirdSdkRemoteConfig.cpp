/*
 * Supplies tuning numbers from the remote config service, each held to a range, with built-in
 * values to fall back on. Init registers the defaults, activates what an earlier run fetched and
 * asks for the dependency check; success there sets _supportGms and starts a new fetch.
 * FetchComplete logs the outcome and activates nothing. The getters share Get, which depends on
 * _supportGms and remembers the keys it has reported.
 */
#include "thirdsdk/ThirdSdkRemoteConfig.h"

#include <exception>
#include <map>
#include <set>
#include <string>

#include "platform/core/Debug.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/SdkDependencies.h"
#include "platform/sdk/SdkModule.h"
#include "platform/sdk/SdkTime.h"

namespace ThirdSdk {

void ThirdSdkRemoteConfig::Init() {
    // An exception thrown in these steps is logged and does not leave Init, so the caller can go
    // on to its next service.
    try {
        SetDefaultValue();
        // Values fetched during an earlier run apply from now on.
        SdkModule::Get().remoteConfig().ActivateFetched();
        SdkModule::Get().dependencies().CheckAndFixDependenciesAsync("remoteConfig", [this](DependencyStatus status) {
            if (status == DependencyStatus::Available) {
                _supportGms = true;
                FetchDataAsync();
            } else {
                Debug::LogError(std::string("Could not resolve all remote config dependencies: ") +
                                DependencyStatusName(status));
            }
        });
    } catch (const std::exception& e) {
        Debug::LogError(e.what());
    }
}

void ThirdSdkRemoteConfig::SetDefaultValue() {
    // The same constants serve twice: here as the service's own defaults, and in Get as the answer
    // while _supportGms is false.
    SdkModule::Get().remoteConfig().SetDefaults({
        {KeyRevWait, RevWait},
        {KeyIsLevel, IsLevel},
        {KeyIsTime, IsTime},
        {KeyIsSafeLevel, IsSafeLevel},
        {KeyIsSafeTime, IsSafeTime},
    });
}

void ThirdSdkRemoteConfig::FetchDataAsync() {
    Debug::Log("Fetching data...");
    SdkModule::Get().remoteConfig().FetchAsync([this](TaskOutcome task) { FetchComplete(task); });
}

void ThirdSdkRemoteConfig::FetchComplete(TaskOutcome task) {
    if (task == TaskOutcome::Canceled)
        Debug::Log("Fetch canceled.");
    else if (task == TaskOutcome::Faulted)
        Debug::Log("Fetch encountered an error.");
    else
        Debug::Log("Fetch completed successfully!");

    // The values stay fetched, not active: they apply from the next launch.
    const ConfigInfo& info = SdkModule::Get().remoteConfig().Info();
    // The status comes from the service's info, not from task, so this second log line adds the
    // fetch time or the cause of a failure.
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success:
            Debug::Log("Remote data loaded and ready (last fetch time " + FormatLocalTime(info.fetchTime) + ").");
            break;
        case LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case FetchFailureReason::Throttled:
                    Debug::Log("Fetch throttled until " + FormatLocalTime(info.throttledEndTime));
                    break;
                case FetchFailureReason::Error:
                    Debug::Log("Fetch failed for unknown reason");
                    break;
                default:
                    break;
            }
            break;
        case LastFetchStatus::Pending:
            Debug::Log("Latest Fetch call still pending.");
            break;
    }
}

// A remote value outside what the pacing can use (a typo on the server, a huge number
// that would overflow once turned into milliseconds) is clamped, with one line per key.
int64_t ThirdSdkRemoteConfig::Get(const char* key, int64_t builtIn, int64_t lo, int64_t hi) {
    // Without the dependency check the service is not asked at all, and the built-in value goes
    // back without a range test.
    if (!_supportGms) return builtIn;
    const int64_t value = SdkModule::Get().remoteConfig().GetLong(key);
    // Both limits are inclusive. With the 0 to 60 of GetRevWait, 60 passes, 75 becomes 60 and -5
    // becomes 0.
    if (value >= lo && value <= hi) return value;
    const int64_t clamped = value < lo ? lo : hi;
    // The set holds strings, so keys are compared by their text and not by pointer. insert yields
    // true just for a new key.
    if (_reportedKeys.insert(key).second)
        Debug::LogError(std::string("Remote value ") + key + " = " + std::to_string(value) + " is outside " +
                        std::to_string(lo) + " to " + std::to_string(hi) + "; using " + std::to_string(clamped));
    return clamped;
}

int64_t ThirdSdkRemoteConfig::GetRevWait() { return Get(KeyRevWait, RevWait, 0, 60); }
// 0 stays 0: the pacing reads it as "use the default".
int64_t ThirdSdkRemoteConfig::GetIsLevel() { return Get(KeyIsLevel, IsLevel, 0, 1000); }
// The upper limit of 86400 seconds is one day, or 86,400,000 milliseconds, which still fits in 32
// bits.
int64_t ThirdSdkRemoteConfig::GetIsTime() { return Get(KeyIsTime, IsTime, 0, 86400); }
int64_t ThirdSdkRemoteConfig::GetIsSafeLevel() { return Get(KeyIsSafeLevel, IsSafeLevel, 0, 1000); }
int64_t ThirdSdkRemoteConfig::GetIsSafeTime() { return Get(KeyIsSafeTime, IsSafeTime, 0, 86400); }

}  // namespace ThirdSdk
