/*
 * Checks colour text both ways: Parse and TryParseHtmlString read it, ToHtmlStringRGB writes it. A
 * table covers accepted and refused forms, then a second test covers the caller's colour after a
 * failure and a round trip.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Color.h"

namespace {

struct ColorCase {
    const char* text;
    bool ok;
    int r, g, b, a;  // bytes when ok
};

// The fog and car colours come from object names such as "#6FB8E0": every form the
// content uses, and the ways a name can be wrong.
TEST(ColorUtilityTest, ParsesHtmlColoursAndRejectsTheRest) {
    // Short forms double each digit: "#F80" gives FF, 88, 00, and the fourth digit of "#FF00" is
    // an alpha of 0.
    const ColorCase cases[] = {
        {"#FF0000", true, 255, 0, 0, 255},
        {"#6fb8e0", true, 0x6F, 0xB8, 0xE0, 255},
        {"#6FB8E080", true, 0x6F, 0xB8, 0xE0, 0x80},
        {"#000000", true, 0, 0, 0, 255},
        {"#F80", true, 255, 0x88, 0, 255},
        {"red", true, 255, 0, 0, 255},
        {"", false, 0, 0, 0, 0},
        {"#", false, 0, 0, 0, 0},
        {"FF0000", false, 0, 0, 0, 0},
        {"#FF00", true, 255, 255, 0, 0},
        {"#FF000", false, 0, 0, 0, 0},
        {"#GG0000", false, 0, 0, 0, 0},
        {"#FF0000FF00", false, 0, 0, 0, 0},
        {"# FF0000", false, 0, 0, 0, 0},
        {"notacolour", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = ColorUtility::Parse(c.text);
        // Stops here on a mismatch, since an empty result must not be dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(*parsed, Color::FromBytes(c.r, c.g, c.b, c.a));
    }
}

TEST(ColorUtilityTest, FailedTryParseKeepsTheCallersFallbackAndRoundTrips) {
    Color fallback = Color::magenta();
    EXPECT_FALSE(ColorUtility::TryParseHtmlString("#12345", fallback));
    EXPECT_EQ(fallback, Color::magenta());
    Color out;
    // The written form has no leading '#', which parsing needs; 18, 52, 86 are hex 12, 34, 56.
    std::string html = "#";
    html += ColorUtility::ToHtmlStringRGB(Color::FromBytes(18, 52, 86));
    ASSERT_TRUE(ColorUtility::TryParseHtmlString(html, out));
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(out), "123456");
}

}  // namespace
