/*
 * Checks the error side of JsonValue::Parse: the nesting limit and the exact wording and position
 * of syntax errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/JsonValue.h"

namespace {

TEST(JsonLimits, DeepNestingIsRefusedWithItsPositionNotACrash) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
    };
    const std::string deepArrays = std::string(1'000'000, '[') + std::string(1'000'000, ']');
    // 256 open containers are allowed and the 257th is refused at its opening bracket, so the
    // unclosed text reports its depth and not its missing end. The million arrays would exhaust
    // the stack if each level cost a recursive call.
    const Case cases[] = {
        {"a million arrays", deepArrays, false},
        {"objects", [] { std::string s; for (int i = 0; i < 300; ++i) s += "{\"a\":"; return s + "1" + std::string(300, '}'); }(), false},
        {"just inside the limit", std::string(256, '[') + std::string(256, ']'), true},
        {"brackets inside strings do not count", "[\"" + std::string(1000, '[') + "\"]", true},
        {"unclosed and deep", std::string(5000, '['), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        JsonValue v = JsonValue::Parse(c.text, &error);
        EXPECT_EQ(error.empty(), c.ok) << error;
        // The objects case fails at another column, since each level takes five characters and the
        // 257th brace stands at column 1281. Wrapping the literal in std::string compares the text
        // and not two pointers.
        if (!c.ok && c.name != std::string("objects")) {
            EXPECT_EQ(error, "line 1, column 257: nested deeper than 256 levels");
        }
    }
}

TEST(JsonLimits, ErrorsKeepTheirWholeReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Columns count from 1 and point at the character that broke the parse: in the first text the
    // closing brace, tenth, stands where the e of true belongs. For text that just ends, it is one
    // past the last character.
    const Case cases[] = {
        {"{\"a\": tru}", "line 1, column 10: syntax error while parsing value - invalid literal; last read: '\"a\": tru}'"},
        {"[1, 2", "line 1, column 6: syntax error while parsing array - unexpected end of input; expected ']'"},
        {"{\"a\" 1}", "line 1, column 6: syntax error while parsing object separator - unexpected number literal; expected ':'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_TRUE(JsonValue::Parse(c.text, &error).isNull());
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
