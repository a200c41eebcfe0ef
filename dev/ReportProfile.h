#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/core/Engine.h"

// A throw-away profile for the report tools: a quiet headless engine configuration whose
// user data and settings live in a fresh temporary folder, so a report never touches the
// player's profile. The folder goes with the profile.
class ReportProfile {
public:
    // `name` names the folder ("racereport-<unique>").
    ReportProfile(const std::string& name, uint64_t seed);
    ~ReportProfile();
    ReportProfile(const ReportProfile&) = delete;
    ReportProfile& operator=(const ReportProfile&) = delete;

    EngineConfig& config() { return config_; }

private:
    std::filesystem::path folder_;
    EngineConfig config_;
};
