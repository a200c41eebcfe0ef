/*
 * Reads the two shipped text files from the source tree and checks them in two stages. The raw
 * bytes come first, because a stray byte there would surface only as an odd key or text later.
 * Then both files go through I18N::Parse, and the two dictionaries are compared by key set and
 * entry by entry for their placeholders.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "localization/I18N.h"
#include "tests/support/EngineTest.h"

using Script::Localization::I18N;

namespace {

std::string ReadContent(const std::string& name) {
    // Binary mode keeps carriage returns on platforms that translate line ends, so the test can
    // see them. A file that can't be opened reads as an empty string, which the caller asserts
    // against.
    std::ifstream in(std::string(LINERACER_SOURCE_DIR) + "/content/Localization/" + name + ".txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// Both shipped files: clean lines, the same keys, the same placeholders per key.
class LocalizationFilesTest : public EngineTest {};

TEST_F(LocalizationFilesTest, LocalisationFilesHoldTheSameKeysAndParseCleanly) {
    const std::string english = ReadContent("English"), chinese = ReadContent("ChineseSimplified");
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(chinese.empty());
    for (const std::string* file : {&english, &chinese}) {
        EXPECT_EQ(file->find('\r'), std::string::npos);  // a carriage return would end up in the texts
        EXPECT_NE(file->compare(0, 3, "\xEF\xBB\xBF"), 0);  // a byte-order mark would join the first key
        EXPECT_EQ(file->back(), '\n');
    }
    int problems = -1;
    auto en = I18N::Parse(english, "English", &problems);
    EXPECT_EQ(problems, 0);
    auto zh = I18N::Parse(chinese, "ChineseSimplified", &problems);
    EXPECT_EQ(problems, 0);
    // A blank line makes no entry and isn't reported as a problem, so it shows up only here, as
    // one line feed more than there are keys. The count works because the last line is known to
    // end in a line feed.
    EXPECT_EQ(en.size(), static_cast<size_t>(Count(english, "\n")));
    std::set<std::string> enKeys, zhKeys;
    for (const auto& [k, v] : en) enKeys.insert(k);
    for (const auto& [k, v] : zh) zhKeys.insert(k);
    EXPECT_EQ(enKeys, zhKeys);
    for (const auto& [key, value] : en) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(value.empty());
        // Asserted rather than expected, since at() below throws on a key the other file lacks.
        ASSERT_TRUE(zh.count(key));
        EXPECT_FALSE(zh.at(key).empty());
        EXPECT_EQ(Count(value, "{0}"), Count(zh.at(key), "{0}"));
    }
    // The texts the panels fill with a number.
    for (const char* key : {"game_prop_number", "guide_huDun", "guide_chongFeng", "succeed_huDun_pack",
                            "succeed_chongFeng_pack"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(en.count(key));
        EXPECT_GE(Count(en.at(key), "{0}"), 1u);
    }
    EXPECT_TRUE(errors().empty());
}

}  // namespace
