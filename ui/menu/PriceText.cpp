/*
 * Turns price text into a float by a strict parse of the whole string: "120" gives 120, "12a" and
 * "-5" give no value.
 */
#include "ui/menu/PriceText.h"

#include <charconv>
#include <cmath>

std::optional<float> PriceText::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}
