#pragma once
#include <string>

// Where the game keeps the player's data, its settings and finds its assets.
struct UserPaths {
    // $XDG_DATA_HOME/lineracer, else ~/.local/share/lineracer; created if missing.
    static std::string DataDir();
    // $XDG_CONFIG_HOME/lineracer, else ~/.config/lineracer (not created).
    static std::string ConfigDir();
    // $LINERACER_ASSETS, else the build's assets folder.
    static std::string AssetsDir();
    static bool EnsureDir(const std::string& dir);
};
