#include "dev/BonusDevEntry.h"
#include "platform/core/Engine.h"
#include "tests/game/bonus/BonusTest.h"

namespace {

using BonusDevEntryTest = BonusTest;

// The shipped scene 1 on generated bonus tracks: the bot times all three copies through
// the hammers by one held finger, and the line reports each copy's gold.
TEST_F(BonusDevEntryTest, TheBotPlaysGeneratedBonusLevelsToTheEnd) {
    for (int bonus : {0, 11, 23}) {
        SCOPED_TRACE(bonus);
        const float goldBefore = dm().GetGold();
        BonusDevEntry::Options options;
        options.bonus = bonus;
        options.autoplay = true;
        BonusRecorder::Outcome outcome;
        ASSERT_TRUE(BonusDevEntry::RunHeadless(engine(), options, outcome));
        EXPECT_TRUE(outcome.decided);
        int coins = 0;
        for (const BonusRecorder::Copy& c : outcome.copies) {
            EXPECT_TRUE(c.present && c.ended) << c.name;
            EXPECT_FALSE(c.crashed) << c.name << " met a hammer";
            EXPECT_GT(c.gold, 20) << c.name;
            coins += c.gold;
        }
        EXPECT_EQ(outcome.awardGold, coins);
        EXPECT_FLOAT_EQ(dm().GetGold(), goldBefore + 5.0f * static_cast<float>(coins));
        const std::string line = outcome.Line();
        EXPECT_NE(line.find("bonus " + std::to_string(bonus) + ": ended | gold PlayerCar="), std::string::npos) << line;
        EXPECT_NE(line.find("PlayerCar2=finish@"), std::string::npos) << line;
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(BonusDevEntryTest, RefusesAnIndexWithoutABonusLevel) {
    BonusDevEntry::Options options;
    options.bonus = static_cast<int>(dm().awardData.size());
    EXPECT_FALSE(BonusDevEntry::Start(engine(), options));
    EXPECT_TRUE(ErrorContains("--race-bonus needs a bonus index from 0 to"));
}

}  // namespace
