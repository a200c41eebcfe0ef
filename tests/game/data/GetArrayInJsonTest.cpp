/*
 * Pins how DataManager::GetArrayInJson turns a list text into items: it drops the first and last
 * character and cuts the rest at the commas.
 */
#include "tests/game/data/DataTest.h"

namespace {

TEST_F(DataTest, GetArrayInJsonSplitsWithoutTrimming) {
    // "[]" gives one empty item and not an empty list, and std::stof throws on an empty string, so
    // a caller that converts items must expect this.
    const struct {
        const char* text;
        std::vector<std::string> items;
    } cases[] = {
        {"[25]", {"25"}},
        {"[16.8,18,19.2]", {"16.8", "18", "19.2"}},
        {"[]", {""}},
        {"[1,,2]", {"1", "", "2"}},
        {"[ 1, 2 ]", {" 1", " 2 "}},
        {"(a,b)", {"a", "b"}},  // the first and last character go, whatever they are
        {"[,]", {"", ""}},
    };
    for (const auto& tc : cases) EXPECT_EQ(DataManager::GetArrayInJson(tc.text), tc.items) << tc.text;
    EXPECT_TRUE(errors().empty());
}

TEST_F(DataTest, GetArrayInJsonOnATextShorterThanTwoLogsAndGivesNothing) {
    for (const char* text : {"", "["}) {
        ClearLogs();
        EXPECT_TRUE(DataManager::GetArrayInJson(text).empty()) << text;
        EXPECT_EQ(errors().size(), 1u) << text;
    }
}

TEST_F(DataTest, ListItemsParseAsDecimals) {
    std::vector<float> values;
    for (const std::string& item : DataManager::GetArrayInJson("[16.8,18,19.2]")) values.push_back(std::stof(item));
    EXPECT_EQ(values, (std::vector<float>{16.8f, 18.0f, 19.2f}));
}

}  // namespace
