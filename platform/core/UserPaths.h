#pragma once
#include <string>

// Where the game keeps the player's data, its settings and finds its assets.
struct UserPaths {
    // $XDG_DATA_HOME/lineracer, else ~/.local/share/lineracer; created if missing.
    static std::string DataDir();
    // $XDG_CONFIG_HOME/lineracer, else ~/.config/lineracer (not created).
    static std::string ConfigDir();
    // $LINERACER_ASSETS, else share/lineracer beside the executable's bin/ folder (an
    // installed game, whatever its prefix), else the build's assets folder.
    static std::string AssetsDir();
    // The same choice with its inputs given: `env` the variable's value, `executableDir`
    // the folder of the running program, `buildAssets` the build's folder.
    static std::string ChooseAssetsDir(const std::string& env, const std::string& executableDir,
                                       const std::string& buildAssets);
    // The folder of the running program (empty when the system does not tell).
    static std::string ExecutableDir();
    static bool EnsureDir(const std::string& dir);
};
