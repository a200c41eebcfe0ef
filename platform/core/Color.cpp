/*
 * Turns colour text into Color values and back into hex. Parse does the reading, with a leading
 * '#' choosing between hex digits and the name table, and TryParseHtmlString wraps it for callers
 * that want a flag and an output. Text that does not fit gives an empty result, not an error.
 */
#include "platform/core/Color.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor { std::string_view name; Color color; };
// Names must be lower case here, because Parse lowers its input before comparing. Fractions are
// bytes over 255: 128 / 255 is 0.502.
constexpr NamedColor kNames[] = {
    {"red", {1, 0, 0, 1}},       {"cyan", {0, 1, 1, 1}},     {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 0.627f, 1}}, {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"purple", {0.502f, 0, 0.502f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},   {"magenta", {1, 0, 1, 1}},  {"white", {1, 1, 1, 1}},
    {"silver", {0.753f, 0.753f, 0.753f, 1}}, {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"gray", {0.502f, 0.502f, 0.502f, 1}}, {"black", {0, 0, 0, 1}}, {"orange", {1, 0.647f, 0, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"maroon", {0.502f, 0, 0, 1}}, {"green", {0, 0.502f, 0, 1}},
    {"olive", {0.502f, 0.502f, 0, 1}}, {"navy", {0, 0, 0.502f, 1}}, {"teal", {0, 0.502f, 0.502f, 1}},
    {"aqua", {0, 1, 1, 1}},
};

}  // namespace

std::optional<Color> ColorUtility::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        std::string lower(text);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const auto& n : kNames)
            if (n.name == lower) return n.color;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    // Checking every digit first means the helpers below never compute with HexDigit's -1.
    for (char c : hex)
        if (HexDigit(c) < 0) return std::nullopt;
    auto byteAt = [&](size_t i) { return HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1]); };
    // One digit stands for two equal ones: 8 becomes 8 * 17 = 136, which is 0x88, and F becomes
    // 255.
    auto nibbleAt = [&](size_t i) { return HexDigit(hex[i]) * 17; };
    switch (hex.size()) {
        case 3: return Color::FromBytes(nibbleAt(0), nibbleAt(1), nibbleAt(2));
        // Four digits carry alpha last, as eight do.
        case 4: return Color::FromBytes(nibbleAt(0), nibbleAt(1), nibbleAt(2), nibbleAt(3));
        case 6: return Color::FromBytes(byteAt(0), byteAt(2), byteAt(4));
        case 8: return Color::FromBytes(byteAt(0), byteAt(2), byteAt(4), byteAt(6));
        // Other lengths are refused, including a lone "#".
        default: return std::nullopt;
    }
}

bool ColorUtility::TryParseHtmlString(std::string_view text, Color& out) {
    auto c = Parse(text);
    if (!c) return false;
    out = *c;
    return true;
}

std::string ColorUtility::ToHtmlStringRGB(Color c) {
    // Clamping keeps each channel to two digits; 0.5 gives 127.5, which rounds to 128 and prints
    // as 80. Alpha is dropped.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}
