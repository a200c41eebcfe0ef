/*
 * Every line passes through Write under one lock, first to the capture sink, then through a filter
 * for consecutive repeats, then through a per-window line budget, and what survives goes to Emit.
 * Emit prints to stderr and, when a file is open, appends and flushes a stamped copy, rotating the
 * file once it outgrows the limit. The filters keep counts in shared state, and their summaries
 * call Emit directly, so a summary is neither filtered nor counted as a line.
 */
#include "platform/core/Debug.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

namespace {
constexpr int kRepeatsWritten = 3;       // copies of one line in a row before summing up
constexpr int kLinesPerWindow = 200;     // lines written per window before summing up
constexpr double kWindowSeconds = 10;

struct LogState {
    Debug::Sink capture;
    std::ofstream file;
    std::string path;
    size_t limit = 4 * 1024 * 1024;
    size_t written = 0;
    bool quiet = false;
    std::string last;
    int copies = 0;       // of `last` in a row
    int repeats = 0;      // of those, the ones not written
    // Far enough in the past that the first line written opens a fresh window.
    double windowStart = -1e9;
    int windowLines = 0;
    int dropped = 0;      // in the current window
};
// Built on first call, so code running during static initialisation can already log.
LogState& State() {
    static LogState s;
    return s;
}

// Lines may come from any thread (the window opens on its own); a sink or the file
// opening may log again while holding it.
std::recursive_mutex& Lock() {
    static std::recursive_mutex m;
    return m;
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A failed rename is ignored through `ec`; the truncating open starts from zero bytes either way,
// which keeps `written` true.
void Rotate(LogState& s) {
    s.file.close();
    std::error_code ec;
    std::filesystem::rename(s.path, s.path + ".1", ec);
    s.file.open(s.path, std::ios::trunc);
    s.written = 0;
}

void Emit(LogState& s, const char* tag, std::string_view message) {
    if (!s.quiet) std::cerr << tag << message << '\n';
    if (!s.file.is_open()) return;
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", std::localtime(&now));
    s.file << stamp << tag << message << '\n';
    s.file.flush();
    // For "hello" at info level this adds 20 + 7 + 5 + 1 = 33 bytes.
    s.written += std::char_traits<char>::length(stamp) + std::char_traits<char>::length(tag) + message.size() + 1;
    if (s.written > s.limit && !s.path.empty()) Rotate(s);
}

void FlushRepeats(LogState& s) {
    if (s.repeats > 0) Emit(s, "[info] ", "(the line above came " + std::to_string(s.repeats) + " more times)");
    s.repeats = 0;
}
}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    auto& s = State();
    const char* tag = level == LogLevel::Error ? "[error] " : "[info] ";
    std::string line = std::string(tag).append(message);
    if (s.capture) s.capture(level, std::string(message));
    if (line == s.last) {
        // Ten identical lines in a row give three written and seven counted; the next different
        // line brings out the summary. Counted copies return here and use none of the window's
        // budget.
        if (++s.copies > kRepeatsWritten) {
            ++s.repeats;
            return;
        }
    } else {
        FlushRepeats(s);
        s.last = line;
        s.copies = 1;
    }
    double now = Now();
    // No timer closes a window: the flood summary waits for the first line to get this far after
    // ten seconds, or for CloseLogFile.
    if (now - s.windowStart >= kWindowSeconds) {
        if (s.dropped > 0) Emit(s, "[info] ", "(" + std::to_string(s.dropped) + " log lines left out in a flood)");
        s.windowStart = now;
        s.windowLines = 0;
        s.dropped = 0;
    }
    if (++s.windowLines > kLinesPerWindow) {
        ++s.dropped;
        return;
    }
    Emit(s, tag, message);
}

Debug::Sink Debug::SetCapture(Sink sink) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    Sink old = std::move(State().capture);
    State().capture = std::move(sink);
    return old;
}

void Debug::OpenLogFile(const std::string& path) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    auto& s = State();
    if (s.file.is_open()) s.file.close();
    s.path = path;
    std::error_code ec;
    // Appending keeps the old content, so its size counts towards the limit.
    s.written = std::filesystem::exists(path, ec) ? static_cast<size_t>(std::filesystem::file_size(path, ec)) : 0;
    if (ec) s.written = 0;
    s.file.open(path, std::ios::app);
    if (!s.file) {
        s.file.clear();
        s.path.clear();
        // Write takes the lock again, which needs the recursive mutex.
        Write(LogLevel::Error, "Cannot open the log file " + path);
        return;
    }
    if (s.written > s.limit) Rotate(s);
}

void Debug::CloseLogFile() {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    auto& s = State();
    // Pending summaries must go out before the file closes, or they would miss it.
    FlushRepeats(s);
    if (s.dropped > 0) Emit(s, "[info] ", "(" + std::to_string(s.dropped) + " log lines left out in a flood)");
    s.dropped = 0;
    s.last.clear();
    s.copies = 0;
    if (s.file.is_open()) s.file.close();
    s.path.clear();
}

void Debug::SetLogFileLimit(size_t bytes) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    State().limit = bytes;
}

void Debug::SetQuiet(bool quiet) {
    std::lock_guard<std::recursive_mutex> hold(Lock());
    State().quiet = quiet;
}
