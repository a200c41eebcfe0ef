/*
 * Keeps a table from panel name to bot function, filled by static registrations and read by name.
 */
#include "dev/ScreenBots.h"

#include <map>

namespace {
// Built on first use, because registrations run during static initialisation, whose order across
// source files is not fixed.
std::map<std::string, ScreenBots::Fn, std::less<>>& Table() {
    static std::map<std::string, ScreenBots::Fn, std::less<>> table;
    return table;
}
}  // namespace

bool ScreenBots::Register(const char* panelName, Fn fn) {
    // A second registration under the same name replaces the first.
    Table()[panelName] = fn;
    return true;
}

ScreenBots::Fn ScreenBots::Find(std::string_view panelName) {
    auto it = Table().find(panelName);
    return it == Table().end() ? nullptr : it->second;
}

std::vector<std::string> ScreenBots::Panels() {
    std::vector<std::string> names;
    for (const auto& [name, fn] : Table()) names.push_back(name);
    return names;
}
