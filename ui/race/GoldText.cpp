/*
 * Writes gold in fixed notation, independent of the locale, with "0" as the fallback when the
 * conversion fails.
 */
#include "ui/race/GoldText.h"

#include <charconv>

std::string GoldText::Format(float gold) {
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, gold, std::chars_format::fixed);
    if (result.ec != std::errc{}) return "0";
    return std::string(buf, result.ptr);
}
