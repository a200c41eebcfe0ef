#pragma once
#include <string>

// The game's version and the commit it was built from.
struct BuildInfo {
    static const char* Version();
    static const char* Commit();
    // "Line Racer 0.1 (commit 1a2b3c4d5e)": what --version prints and the log starts with.
    static std::string Line();
};
