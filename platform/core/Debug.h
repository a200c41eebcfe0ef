#pragma once
#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Error };

// The game's two log levels. Lines go to stderr and to the log file in the user folder;
// tests can capture them.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    // Replaces the capture sink (tests); pass nullptr to remove it. Returns the previous one.
    static Sink SetCapture(Sink sink);
    // Opens (appending) the log file; lines before this go to stderr only.
    static void OpenLogFile(const std::string& path);
    static void CloseLogFile();
    // Silences stderr (the log file and capture still get every line).
    static void SetQuiet(bool quiet);
};
