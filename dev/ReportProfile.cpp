/*
 * Builds an engine configuration around a uniquely named temporary folder and deletes that folder
 * on destruction, so the object must outlive any engine that uses its configuration.
 */
#include "dev/ReportProfile.h"

#include <chrono>
#include <system_error>
#include <unistd.h>

#include "platform/backends/StandardModules.h"
#include "platform/core/Debug.h"

ReportProfile::ReportProfile(const std::string& name, uint64_t seed) {
    // The process id and the clock keep parallel and successive runs apart.
    folder_ = std::filesystem::temp_directory_path() /
              (name + "-" + std::to_string(getpid()) + "-" +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    config_.headless = true;
    config_.seed = seed;
    config_.userDir = (folder_ / "data").string();
    config_.configDir = (folder_ / "config").string();
    config_.logToFile = false;
    config_.installModules = InstallStandardModules;
    Debug::SetQuiet(true);
}

// The error_code overload reports failure without throwing, which a destructor must not do; a
// folder that was never created is no error either.
ReportProfile::~ReportProfile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}
