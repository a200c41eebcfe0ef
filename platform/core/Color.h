#pragma once
#include <optional>
#include <string_view>

// Linear RGBA in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static Color FromBytes(int r, int g, int b, int a = 255) { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    constexpr bool operator==(const Color&) const = default;
};

// Parses HTML colour strings: "#RGB", "#RRGGBB", "#RRGGBBAA" (leading '#' required)
// and the common names (red, white...). Returns nothing when the text is not a colour.
struct ColorUtility {
    static std::optional<Color> Parse(std::string_view text);
    // Game-facing form: true and the colour on success; false leaves `out` untouched.
    static bool TryParseHtmlString(std::string_view text, Color& out);
    // Six upper-case hex digits, no '#'.
    static std::string ToHtmlStringRGB(Color c);
};
