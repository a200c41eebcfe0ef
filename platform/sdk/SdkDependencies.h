#pragma once
#include <functional>
#include <string>
#include <string_view>

class SdkDispatcher;
class Settings;

// Outcome of the SDK family's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};

// "Available", "UnavailableMissing", ...
const char* DependencyStatusName(DependencyStatus status);

// The dependency check shared by the remote configuration and the analytics sink. Each
// asking service has its own answer in the settings ("remoteConfig.dependencies",
// "analytics.dependencies": "available", "disabled", "invalid", "missing",
// "permission", "updating", "updaterequired" or "other"); available by default.
class SdkDependencies {
public:
    SdkDependencies(SdkDispatcher& dispatcher, const Settings& settings);

    // service: "remoteConfig" or "analytics". The answer arrives on the main thread on
    // a later frame.
    void CheckAndFixDependenciesAsync(std::string_view service, std::function<void(DependencyStatus)> done);
    DependencyStatus StatusFor(std::string_view service) const;

private:
    SdkDispatcher& dispatcher_;
    const Settings& settings_;
};
