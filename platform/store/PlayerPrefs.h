#pragma once
#include <string>
#include <string_view>

// Game-facing facade on the current engine's preference store. Absent keys (and keys
// of another type) read as 0, 0.0 or "" unless a default is given.
class PlayerPrefs {
public:
    static bool HasKey(std::string_view key);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, const std::string& defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, const std::string& value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Commits now; the engine also commits at every frame end and at exit.
    static void Save();
};
