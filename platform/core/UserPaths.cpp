/*
 * Works out folders from environment variables first and falls back to default places when they
 * give nothing. The data folder is created on request, while the settings and assets folders are
 * only named. The choice of assets folder takes its inputs as parameters, so it can run without
 * the real environment.
 */
#include "platform/core/UserPaths.h"

#include <cstdlib>
#include <filesystem>

namespace {
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // Unset and blank variables look the same to callers.
    return v && *v ? v : "";
}
std::string Home() {
    std::string h = Env("HOME");
    return h.empty() ? "." : h;
}
}  // namespace

std::string UserPaths::DataDir() {
    std::string base = Env("XDG_DATA_HOME");
    std::string dir = (base.empty() ? Home() + "/.local/share" : base) + "/lineracer";
    EnsureDir(dir);
    return dir;
}

std::string UserPaths::ConfigDir() {
    std::string base = Env("XDG_CONFIG_HOME");
    return (base.empty() ? Home() + "/.config" : base) + "/lineracer";
}

std::string UserPaths::AssetsDir() {
    return ChooseAssetsDir(Env("LINERACER_ASSETS"), ExecutableDir(), LINERACER_DEFAULT_ASSETS);
}

std::string UserPaths::ChooseAssetsDir(const std::string& env, const std::string& executableDir,
                                       const std::string& buildAssets) {
    if (!env.empty()) return env;
    if (!executableDir.empty()) {
        std::error_code ec;
        // "/opt/game/bin" becomes "/opt/game/share/lineracer"; normalising works on the text alone
        // and removes the "..".
        auto installed = (std::filesystem::path(executableDir) / ".." / "share" / "lineracer").lexically_normal();
        if (std::filesystem::is_directory(installed, ec)) return installed.string();
    }
    return buildAssets;
}

std::string UserPaths::ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "" : exe.parent_path().string();
}

bool UserPaths::EnsureDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Judged by the error code, since create_directories also returns false for a folder that
    // already exists.
    return !ec;
}
