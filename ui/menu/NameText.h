#pragma once
#include <string>
#include <string_view>

// The player's name as the results screens show it: one line of printable text.
class NameText {
public:
    // C0 and C1 control characters and DEL (tabs, line breaks, escapes).
    static bool IsControl(char32_t c);
    // Drops control characters and the spaces at both ends; "" when nothing printable is left.
    static std::string Clean(std::string_view text);
};
