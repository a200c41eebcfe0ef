#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info, Error };

// The game's two log levels. Lines go to stderr and to the log file in the user folder;
// tests can capture them. A line repeated over and over, or a flood of lines, is written
// a few times and then summed up, so a fault that repeats every frame cannot fill the disk
// (the capture still sees every line).
class Debug {
public:
    static void Log(std::string_view message);
    static void LogError(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    using Sink = std::function<void(LogLevel, const std::string&)>;
    // Replaces the capture sink (tests); pass nullptr to remove it. Returns the previous one.
    static Sink SetCapture(Sink sink);
    // Opens (appending) the log file; lines before this go to stderr only. The file is kept
    // under a size cap: past it, it becomes `path`.1 (replacing the one before) and a new
    // one starts.
    static void OpenLogFile(const std::string& path);
    static void SetLogFileLimit(size_t bytes);
    static void CloseLogFile();
    // Silences stderr (the log file and capture still get every line).
    static void SetQuiet(bool quiet);
};
