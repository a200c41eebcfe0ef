/*
 * Checks the small value types on their own: colour strings, JSON parsing, rotations and random
 * numbers. Most tests feed in literal inputs and compare the results with known answers. Only the
 * random tests run on the engine fixture.
 */
#include <gtest/gtest.h>

#include "platform/core/Color.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "tests/support/EngineTest.h"

namespace {

TEST(ColorParse, HtmlStrings) {
    struct Case {
        const char* text;
        bool ok;
        int r, g, b, a;
    };
    // Three-digit forms double each digit, so #F0A becomes FF, 00, AA, or 255, 0, 170. Eight
    // digits carry alpha last: 44 in hex is 68.
    const Case cases[] = {
        {"#FF0000", true, 255, 0, 0, 255},   {"#00ff7f", true, 0, 255, 127, 255}, {"#11223344", true, 17, 34, 51, 68},
        {"#F0A", true, 255, 0, 170, 255},    {"red", true, 255, 0, 0, 255},       {"FF0000", false, 0, 0, 0, 0},
        {"#GG0000", false, 0, 0, 0, 0},      {"#12345", false, 0, 0, 0, 0},       {"", false, 0, 0, 0, 0},
        {"#", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        // Starts from a colour that no valid case yields, so a write on failure would show.
        Color out = Color::magenta();
        bool ok = ColorUtility::TryParseHtmlString(c.text, out);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (!c.ok) {
            EXPECT_EQ(out, Color::magenta()) << c.text;  // untouched on failure
            continue;
        }
        EXPECT_NEAR(out.r * 255, c.r, 0.01) << c.text;
        EXPECT_NEAR(out.g * 255, c.g, 0.01) << c.text;
        EXPECT_NEAR(out.b * 255, c.b, 0.01) << c.text;
        EXPECT_NEAR(out.a * 255, c.a, 0.01) << c.text;
    }
    EXPECT_EQ(ColorUtility::ToHtmlStringRGB(*ColorUtility::Parse("#1a2B3c")), "1A2B3C");
}

TEST(JsonValueParse, KeepsOrderIntegersAndReportsPosition) {
    std::string error;
    // The big number is 2^53 + 1, which a double can't hold; it would come back one lower if it
    // passed through one.
    JsonValue v = JsonValue::Parse(R"({"b": 1, "a": [1.5, "x", true, null], "big": 9007199254740993})", &error);
    ASSERT_EQ(error, "");
    EXPECT_EQ(v.members()[0].first, "b");
    EXPECT_TRUE(v.Find("b")->isInteger());
    EXPECT_EQ(v.Find("big")->asInt64(), 9007199254740993LL);
    EXPECT_EQ((*v.Find("a"))[1].asString(), "x");
    EXPECT_TRUE((*v.Find("a"))[3].isNull());
    JsonValue bad = JsonValue::Parse("{\n  \"a\": [1,\n  2,,]\n}", &error);
    EXPECT_TRUE(bad.isNull());
    EXPECT_EQ(error.rfind("line 3", 0), 0u) << error;
}

TEST(QuaternionMaths, EulerRoundTripAndLookRotation) {
    const Vector3 angles[] = {{0, 90, 0}, {30, 45, 10}, {350, 200, 5}, {0, 0, 0}};
    for (Vector3 e : angles) {
        Quaternion q = Quaternion::Euler(e);
        // Compares rotations and not angle triples, since different triples can describe the same
        // turn, such as 350 and -10 degrees.
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    Vector3 f = Quaternion::LookRotation({1, 0, 0}) * Vector3::forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(Quaternion::Euler(0, 90, 0).eulerAngles().y, 90, 1e-3);
}

using RandomTest = EngineTest;

TEST_F(RandomTest, RangesAndSeeding) {
    bool sawMin = false, sawMax = false;
    // The integer upper bound is exclusive and the float one inclusive. With 2000 draws from three
    // values, missing either 0 or 2 is practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        sawMin |= v == 0;
        sawMax |= v == 2;
    }
    EXPECT_TRUE(sawMin && sawMax);
    // Equal bounds leave an empty range, and the bound itself is returned.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::InitState(7);
    int a = Random::Range(0, 1000000);
    // Seeding again with the same number must replay the same draw.
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

}  // namespace
