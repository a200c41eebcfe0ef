/*
 * Holds the quick JSON reader to the behaviour of the full nlohmann parser. Each text goes down
 * two paths, one through the quick reader into a JsonValue and one through the full parser's
 * events, and both end in the same canonical string, so one string comparison covers structure,
 * types, order and exact number bits. A hand-written table covers the edge cases and the shipped
 * files cover real content. Further tests check that read documents hold no unused capacity and
 * how JsonValue containers come into being when filled.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/JsonReader.h"
#include "platform/core/JsonValue.h"

namespace {

// Both trees written out with their exact types and bits, so "equal" means the game
// reads the same value either way (an integer never turns into a double, no rounding).
std::string Bits(double d) {
    uint64_t u;
    // The bit pattern is compared because decimal text may round two neighbouring doubles to the
    // same digits, and because 0.0 == -0.0 would hide a lost sign. memcpy reads the bits without
    // breaking the aliasing rules.
    std::memcpy(&u, &d, sizeof u);
    return std::to_string(u);
}

std::string Canon(const JsonValue& v) {
    switch (v.type()) {
        case JsonValue::Type::Null: return "null";
        case JsonValue::Type::Bool: return v.asBool() ? "true" : "false";
        case JsonValue::Type::Integer: return "i" + std::to_string(v.asInt64());
        case JsonValue::Type::Number: return "d" + Bits(v.asDouble());
        // The length in front keeps content from passing for structure: the string a,b becomes
        // s3:a,b and cannot be mistaken for two elements.
        case JsonValue::Type::String: return "s" + std::to_string(v.asString().size()) + ":" + v.asString();
        case JsonValue::Type::Array: {
            std::string s = "[";
            for (const auto& i : v.items()) s += Canon(i) + ",";
            return s + "]";
        }
        case JsonValue::Type::Object: {
            std::string s = "{";
            // Members are written in stored order with repeats included, so a reader that sorted
            // keys or dropped a duplicate would give a different string.
            for (const auto& [k, m] : v.members()) s += std::to_string(k.size()) + ":" + k + "=" + Canon(m) + ",";
            return s + "}";
        }
    }
    return "?";
}

// What the full parser alone makes of the text ("refused" when it does not take it).
std::string CanonFull(std::string_view text) {
    // out is a stack of unfinished text: the bottom entry collects the top-level value and each
    // open container has one entry above it. For [1,{"a":2}] the inner entry grows to {1:a=i2, and
    // on closing is added to the array's entry, giving [i1,{1:a=i2,},]. The format must stay the
    // same as Canon's, down to the comma after the last element.
    struct Sax : nlohmann::json_sax<nlohmann::json> {
        std::vector<std::string> out{""};
        bool Put(const std::string& v) { out.back() += v + ","; return true; }
        bool null() override { return Put("null"); }
        bool boolean(bool v) override { return Put(v ? "true" : "false"); }
        bool number_integer(number_integer_t v) override { return Put("i" + std::to_string(v)); }
        bool number_unsigned(number_unsigned_t v) override {
            // nlohmann reports non-negative integers as unsigned. Those past INT64_MAX do not fit
            // the engine's integer and are expected as doubles: 9223372036854775807 stays an
            // integer, 9223372036854775808 does not.
            if (v > static_cast<number_unsigned_t>(INT64_MAX)) return Put("d" + Bits(static_cast<double>(v)));
            return Put("i" + std::to_string(v));
        }
        bool number_float(number_float_t v, const string_t&) override { return Put("d" + Bits(v)); }
        bool string(string_t& v) override { return Put("s" + std::to_string(v.size()) + ":" + v); }
        bool binary(binary_t&) override { return false; }
        // The engine's own rule: no container inside 256 others.
        bool Open(const char* start) {
            // The size is one more than the number of open containers. With 255 open it is 256 and
            // one more may open; with 256 open it is 257 and the next is refused.
            if (out.size() > 256) return false;
            out.push_back(start);
            return true;
        }
        bool start_object(std::size_t) override { return Open("{"); }
        bool key(string_t& k) override { out.back() += std::to_string(k.size()) + ":" + k + "="; return true; }
        bool end_object() override { return Close("}"); }
        bool start_array(std::size_t) override { return Open("["); }
        bool end_array() override { return Close("]"); }
        bool Close(const char* end) {
            // The text is copied out before pop_back destroys the entry; after that back() is the
            // parent, and Put adds the finished container there as a single value.
            std::string s = out.back() + end;
            out.pop_back();
            return Put(s);
        }
        // Returning false ends the parse, so sax_parse returns false and the caller reports the
        // text as refused.
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
    } sax;
    // The last argument asks for strict parsing, which makes text after the value, as in [1] 2, an
    // error.
    if (!nlohmann::json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true))
        return "refused";
    std::string s = sax.out.back();
    s.pop_back();  // the trailing separator of the one top-level value
    return s;
}

// Calls the quick reader with no fallback, so "refused" here means that it passes the text on, not
// that the text is invalid.
std::string CanonQuick(std::string_view text) {
    JsonValue v;
    return JsonReader::Read(text, v) ? Canon(v) : "refused";
}

TEST(JsonReader, TakesWhatTheFullParserTakesWithTheSameValues) {
    struct Case {
        const char* name;
        std::string text;
        bool quick;  // the quick reader takes it itself (else the full parser decides)
    };
    // quick = false demands that the quick reader decline, even where the text is valid: the full
    // parser skips a byte-order mark, for example. When the quick reader learns a new form, its
    // row must change to true.
    const Case cases[] = {
        {"object in file order", R"({"b": 1, "a": [true, false, null], "c": {}})", true},
        {"whitespace of every kind", " \t\r\n[ 1 ,\n2 ]\r\n", true},
        {"empty containers", "[[], {}, [{}]]", true},
        {"siblings after nested containers", R"([1, [2, [3, {"a": [4, {"b": 5}], "c": 6}], 7], {"d": {"e": []}, "f": 8}, 9])",
         true},
        {"objects in arrays in objects", R"({"a": {"b": {"c": 1}, "d": 2}, "e": [{"f": 3}, {"g": [4, 5]}], "h": "i"})", true},
        {"integers", "[0, -0, 7, -12, 9223372036854775807, -9223372036854775808]", true},
        {"integers past 64 bits become doubles",
         "[9223372036854775808, 18446744073709551615, 18446744073709551616, -9223372036854775809]", true},
        {"fractions and exponents", "[1.5, -0.0, 0.1, 1e5, 1E-5, 2.5e+3, 3.141592653589793238462643383279, 1e308]",
         true},
        {"the content's coordinates", "[0.30000001192092896, -1.7320508075688772, 123456.789]", true},
        {"escapes", R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\u4e2d", "\ud83d\ude00", "x\u0000y"])", true},
        {"raw UTF-8", "[\"\xC3\xA9\", \"\xE4\xB8\xAD\xE6\x96\x87\", \"\xF0\x9F\x98\x80\", \"\xEF\xBF\xBD\"]", true},
        {"duplicate keys kept", R"({"a": 1, "a": 2})", true},
        {"just inside the depth limit", std::string(256, '[') + std::string(256, ']'), true},
        {"byte-order mark", "\xEF\xBB\xBF{\"a\": 1}", false},
        {"underflow", "[1e-400, 4.9e-324]", false},
        {"leading zero", "01", false},
        {"bare fraction", "[.5]", false},
        {"dangling point", "[1.]", false},
        {"dangling exponent", "[1e]", false},
        {"plus sign", "[+1]", false},
        {"lone minus", "-", false},
        {"overflow", "[1e400]", false},
        {"trailing comma", "[1,]", false},
        {"trailing comma in object", R"({"a": 1,})", false},
        {"unquoted key", "{a: 1}", false},
        {"short literal", "[tru]", false},
        {"long literal", "[truex]", false},
        {"unknown escape", R"(["\x"])", false},
        {"short unicode escape", R"(["\u12"])", false},
        {"lone high surrogate", R"(["\ud800"])", false},
        {"lone low surrogate", R"(["\udc00"])", false},
        {"raw control character", "[\"a\tb\"]", false},
        {"overlong encoding", "[\"\xC0\x80\"]", false},
        {"encoded surrogate", "[\"\xED\xA0\x80\"]", false},
        {"past U+10FFFF", "[\"\xF4\x90\x80\x80\"]", false},
        {"cut sequence", "[\"\xE4\xB8\"]", false},
        {"stray continuation byte", "[\"\x80\"]", false},
        {"unclosed string", "[\"abc", false},
        {"unclosed array", "[1, 2", false},
        {"text after the value", "[1] 2", false},
        {"empty", "", false},
        {"only space", "  ", false},
        {"past the depth limit", std::string(257, '[') + std::string(257, ']'), false},
        {"nul byte", std::string("[1]\0", 4), false},
    };
    // Three results are compared for each text: the full parser's, the quick reader's own, and
    // that of JsonValue::Parse, the call that has to agree whichever reader did the work.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string full = CanonFull(c.text);
        const std::string quick = CanonQuick(c.text);
        if (c.quick) EXPECT_EQ(quick, full);
        else EXPECT_EQ(quick, "refused") << "the quick reader took it: " << quick;
        // Whoever reads it, JsonValue::Parse gives what the full parser gives.
        std::string error;
        JsonValue parsed = JsonValue::Parse(c.text, &error);
        EXPECT_EQ(full == "refused" ? "refused" : Canon(parsed), full) << error;
    }
}

// Every JSON file the game ships, read both ways: a reader that drifted from the full
// parser on real content (a number rounded differently, a string cut) shows here.
TEST(JsonReader, ReadsEveryShippedFileAsTheFullParserDoes) {
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(LINERACER_TEST_ASSETS)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        // Binary mode hands both readers the bytes as they are on disk, with no line-end
        // translation.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const std::string full = CanonFull(text.str());
        // A shipped file that even the full parser refuses has to stop the test here, since two
        // refusals would compare equal below.
        ASSERT_NE(full, "refused") << entry.path();
        ASSERT_EQ(CanonQuick(text.str()), full) << entry.path();
        ++files;
    }
    // The loop would pass without checking anything if the folder were empty or incomplete, so the
    // number of files is checked too.
    EXPECT_GT(files, 264);  // at least every track and bonus template
}

// Templates stay loaded for the whole game: no container may keep room it does not use.
size_t SpareRoom(const JsonValue& v) {
    // Spare room is capacity minus size, added up over the whole tree, because a tight outer
    // vector says nothing about the vectors inside it. Five elements in a vector with room for
    // eight count as 3.
    size_t spare = v.items().capacity() - v.items().size() + v.members().capacity() - v.members().size();
    for (const auto& i : v.items()) spare += SpareRoom(i);
    for (const auto& [k, m] : v.members()) spare += SpareRoom(m);
    return spare;
}

TEST(JsonReader, ReadDocumentsKeepNoSpareRoom) {
    std::ifstream in(std::filesystem::path(LINERACER_TEST_ASSETS) / "LevelDesign" / "Track0.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    // The small document adds shapes the track may lack: an empty array, single elements at
    // several depths, and five elements, where growth by doubling would leave a capacity of 8.
    for (const std::string& doc : {text.str(), std::string(R"([[1, 2, 3, 4, 5], {"a": [], "b": {"c": [6]}}, [[[7]]]])")}) {
        JsonValue v;
        ASSERT_TRUE(JsonReader::Read(doc, v));
        EXPECT_EQ(SpareRoom(v), 0u) << doc.substr(0, 60);
    }
}

TEST(JsonValue, PushAndSetMakeTheContainerTheyFill) {
    struct Case {
        const char* name;
        JsonValue start;
        bool push;
        const char* dump;
    };
    // A value already of the right kind is kept and extended; anything else is replaced by a new
    // container, so pushing 1 onto 2.5 gives [1] and not [2.5,1]. Setting an existing key
    // overwrites it in its place, with j still ahead of k.
    const Case cases[] = {
        {"push onto null", JsonValue{}, true, "[1]"},
        {"push onto an array", JsonValue::Parse("[0]", nullptr), true, "[0,1]"},
        {"push onto a number", JsonValue::MakeNumber(2.5), true, "[1]"},
        {"set on null", JsonValue{}, false, R"({"k":1})"},
        {"set on an object replaces the key", JsonValue::Parse(R"({"j":0,"k":0})", nullptr), false, R"({"j":0,"k":1})"},
        {"set on a string", JsonValue::MakeString("x"), false, R"({"k":1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonValue v = c.start;
        if (c.push) v.Push(JsonValue::MakeInteger(1));
        else v.Set("k", JsonValue::MakeInteger(1));
        EXPECT_EQ(v.Dump(), c.dump);
        EXPECT_EQ(v.size(), c.push ? v.items().size() : v.members().size());
    }
}

}  // namespace
