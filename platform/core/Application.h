#pragma once
#include <string>
#include <string_view>
#include <vector>

// What the game asks of the desktop around it. OpenURL hands a web address to the
// system's browser through the window backend; a headless engine never starts anything:
// it records the address (tests and bots read it back) and logs one line.
class Application {
public:
    // Only http and https addresses of printable ASCII without spaces are passed on;
    // anything else is refused with one log line. True when the address was handed over
    // (or, headless, recorded).
    static bool OpenURL(const std::string& url);
    static bool IsWebAddress(std::string_view url);
    // Addresses a headless engine was asked to open, oldest first; cleared with every
    // new engine.
    static const std::vector<std::string>& OpenedUrls();
};
