#include "platform/core/Debug.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>

namespace {
struct LogState {
    Debug::Sink capture;
    std::ofstream file;
    bool quiet = false;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Debug::Log(std::string_view message) { Write(LogLevel::Info, message); }
void Debug::LogError(std::string_view message) { Write(LogLevel::Error, message); }

void Debug::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    const char* tag = level == LogLevel::Error ? "[error] " : "[info] ";
    if (!s.quiet) {
        std::cerr << tag << message << '\n';
    }
    if (s.file.is_open()) {
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", std::localtime(&now));
        s.file << stamp << tag << message << '\n';
        s.file.flush();
    }
    if (s.capture) s.capture(level, std::string(message));
}

Debug::Sink Debug::SetCapture(Sink sink) {
    Sink old = std::move(State().capture);
    State().capture = std::move(sink);
    return old;
}

void Debug::OpenLogFile(const std::string& path) {
    auto& s = State();
    if (s.file.is_open()) s.file.close();
    s.file.open(path, std::ios::app);
    if (!s.file) {
        s.file.clear();
        Write(LogLevel::Error, "Cannot open the log file " + path);
    }
}

void Debug::CloseLogFile() {
    if (State().file.is_open()) State().file.close();
}

void Debug::SetQuiet(bool quiet) { State().quiet = quiet; }
