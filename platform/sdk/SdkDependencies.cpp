/*
 * Turns the "<service>.dependencies" setting into a dependency status and hands it to the caller
 * through the dispatcher. One table ties each status to its settings word and its display name,
 * and both lookups search it. The setting is read when the check is requested; only the delivery
 * of the answer waits for a later frame.
 */
#include "platform/sdk/SdkDependencies.h"

#include <array>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/sdk/SdkDispatcher.h"
#include "platform/sdk/Settings.h"

namespace {

struct StatusText {
    DependencyStatus status;
    const char* setting;
    const char* name;
};

// A status without a row here cannot be chosen in the settings, and DependencyStatusName would
// call it "UnavailableOther".
constexpr std::array<StatusText, 8> kStatuses{{
    {DependencyStatus::Available, "available", "Available"},
    {DependencyStatus::UnavailableDisabled, "disabled", "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "invalid", "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "missing", "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "permission", "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdating, "updating", "UnavailableUpdating"},
    {DependencyStatus::UnavailableUpdaterequired, "updaterequired", "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableOther, "other", "UnavailableOther"},
}};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    for (const StatusText& s : kStatuses)
        if (s.status == status) return s.name;
    return "UnavailableOther";
}

SdkDependencies::SdkDependencies(SdkDispatcher& dispatcher, const Settings& settings)
    : dispatcher_(dispatcher), settings_(settings) {}

DependencyStatus SdkDependencies::StatusFor(std::string_view service) const {
    std::string key = std::string(service) + ".dependencies";
    std::string text = settings_.GetString(key, "available");
    // The match is exact and case-sensitive: "missing" gives UnavailableMissing, while "Missing"
    // is logged and counts as available.
    for (const StatusText& s : kStatuses)
        if (text == s.setting) return s.status;
    Debug::LogError(settings_.origin() + ": setting \"" + key + "\" is \"" + text +
                    "\"; expected available, disabled, invalid, missing, permission, updating, "
                    "updaterequired or other; using available");
    return DependencyStatus::Available;
}

void SdkDependencies::CheckAndFixDependenciesAsync(std::string_view service,
                                                   std::function<void(DependencyStatus)> done) {
    if (!done) return;
    DependencyStatus status = StatusFor(service);
    // The action holds the status and the callback but not this, so it does not depend on the
    // object still existing.
    dispatcher_.Post([done = std::move(done), status] { done(status); });
}
