#include "platform/core/UserPaths.h"

#include <cstdlib>
#include <filesystem>

namespace {
std::string Env(const char* name) {
    const char* v = std::getenv(name);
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
    std::string a = Env("LINERACER_ASSETS");
    return a.empty() ? LINERACER_DEFAULT_ASSETS : a;
}

bool UserPaths::EnsureDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return !ec;
}
