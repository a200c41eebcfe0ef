/*
 * Pins the key strings and constants of StaticConfig, and the way per-id keys are built from them.
 * One test walks the fields in order and compares each with its literal text; the other appends
 * ids to the seven base keys and checks the results against the fifteen keys used alone. A renamed
 * key would no longer find values stored under the old text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/StaticConfig.h"

namespace {

TEST(StaticConfigTest, KeysInDeclarationOrder) {
    const StaticConfig& k = StaticConfig::Instance();
    // Each entry pairs a field's address with its expected text. The address serves twice: to read
    // the value, and to compare positions within the object.
    const std::pair<const std::string*, const char*> keys[] = {
        {&k.levelInfoKey, "level"},
        {&k.yinXiao, "YinXiao"},
        {&k.zhenDong, "ZhenDong"},
        {&k.language, "Language"},
        {&k.gold, "Gold"},
        {&k.lotteryCarNumber, "LotteryCarNumber"},
        {&k.selectedCar, "SelectedCar"},
        {&k.jiangLiLevel, "jiangLiLevel"},
        {&k.playerName, "PlayerName"},
        {&k.guide, "Guide"},
        {&k.guideUp, "GuideUp"},
        {&k.guideLottery, "GuideLottery"},
        {&k.guidePropChongFeng, "GuidePropChongFeng"},
        {&k.guidePropHuDun, "GuidePropHuDun"},
        {&k.appraise, "Appraise"},
        {&k.propNumber, "PropNumber"},
        {&k.unlockCar, "UnlockCar"},
        {&k.unlockCarColor, "UnlockCarColor"},
        {&k.selectedCarColor, "SelectedCarColor"},
        {&k.unlockCarSpeed, "UnlockCarSpeed"},
        {&k.unlockCarAddSpeed, "UnlockCarAddSpeed"},
        {&k.unlockCarShowTiShi, "UnlockCarShowTiShi"},
    };
    const std::string* previous = nullptr;
    for (const auto& [field, key] : keys) {
        EXPECT_EQ(*field, key);
        // Members declared later have higher addresses, so each field must lie above the one
        // before it. The first has no predecessor.
        if (previous) {
            EXPECT_GT(field, previous) << key << " is out of declaration order";
        }
        previous = field;
    }
    EXPECT_EQ(StaticConfig::weiQiGuan, 0);
    EXPECT_EQ(StaticConfig::weiQiXiao, 20);
    EXPECT_EQ(StaticConfig::weiQiDa, 150);
}

TEST(StaticConfigTest, PerIdKeysAppendTheDecimalIdAndNeverMeetASingleKey) {
    const StaticConfig& k = StaticConfig::Instance();
    EXPECT_EQ(StaticConfig::Key(k.unlockCarSpeed, 3), "UnlockCarSpeed3");
    EXPECT_EQ(StaticConfig::Key(k.propNumber, 1), "PropNumber1");
    EXPECT_EQ(StaticConfig::Key(k.unlockCar, 19), "UnlockCar19");

    // The keys that are used as they stand. The seven missing here are the bases in the loop
    // below, which take an id.
    const std::set<std::string> singles = {k.levelInfoKey, k.yinXiao, k.zhenDong, k.language, k.gold,
                                           k.lotteryCarNumber, k.selectedCar, k.jiangLiLevel, k.playerName,
                                           k.guide, k.guideUp, k.guideLottery, k.guidePropChongFeng,
                                           k.guidePropHuDun, k.appraise};
    // Seven bases with ids 0 to 39 give 280 keys, such as "UnlockCar0", and none may equal a
    // single key.
    for (const std::string* base : {&k.propNumber, &k.unlockCar, &k.unlockCarColor, &k.selectedCarColor,
                                    &k.unlockCarSpeed, &k.unlockCarAddSpeed, &k.unlockCarShowTiShi})
        for (int id = 0; id < 40; ++id) EXPECT_EQ(singles.count(StaticConfig::Key(*base, id)), 0u);
}

}  // namespace
