#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "core/CSingletn.h"

enum class TaskOutcome;

namespace ThirdSdk {

// The five tuning numbers the publisher can change without a release. Values fetched
// during one run take effect at the next launch; until the dependency check has
// succeeded (and for good when it fails) every getter answers with its built-in default.
class ThirdSdkRemoteConfig : public CSingletn<ThirdSdkRemoteConfig> {
    friend class CSingletn<ThirdSdkRemoteConfig>;

public:
    static constexpr const char* KeyRevWait = "rev_wait";
    static constexpr const char* KeyIsLevel = "is_level";
    static constexpr const char* KeyIsTime = "is_time";
    static constexpr const char* KeyIsSafeLevel = "is_safe_level";
    static constexpr const char* KeyIsSafeTime = "is_safe_time";

    static constexpr int64_t RevWait = 3;       // seconds before the result panels' late buttons
    static constexpr int64_t IsLevel = 4;       // races between interstitial requests
    static constexpr int64_t IsTime = 60;       // seconds of the interstitial timer
    static constexpr int64_t IsSafeLevel = 6;   // races before a new player's first request
    static constexpr int64_t IsSafeTime = 90;   // seconds of a new player's timer

    // The SDK can run: set once, by the dependency check.
    bool _supportGms = false;

    int64_t GetRevWait();
    int64_t GetIsLevel();
    int64_t GetIsTime();
    int64_t GetIsSafeLevel();
    int64_t GetIsSafeTime();

    void SetDefaultValue();
    void FetchDataAsync();
    void FetchComplete(TaskOutcome task);

protected:
    void Init() override;

private:
    ThirdSdkRemoteConfig() = default;
    int64_t Get(const char* key, int64_t builtIn, int64_t lo, int64_t hi);
    std::set<std::string> _reportedKeys;  // out-of-range keys already logged
};

}  // namespace ThirdSdk
