#pragma once
#include <string>

// What a screen bot can see of a control before it taps it, as a player would.
class ScreenControls {
public:
    // Active in the hierarchy.
    static bool Shown(const std::string& path);
    // Shown, and a button that takes taps.
    static bool Usable(const std::string& path);
};
