#include <regex>

#include "core/StaticConfig.h"
#include "dev/BonusDevEntry.h"
#include "dev/ScreenBotPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/store/PlayerPrefs.h"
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
            EXPECT_GT(c.gold, 5) << c.name;
            coins += c.gold;
        }
        EXPECT_EQ(outcome.awardGold, coins);
        EXPECT_LE(5 * coins, 600) << "a bonus level pays a few races' gold";
        EXPECT_FLOAT_EQ(dm().GetGold(), goldBefore + 5.0f * static_cast<float>(coins));
        const std::string line = outcome.Line();
        EXPECT_NE(line.find("bonus " + std::to_string(bonus) + ": ended | gold PlayerCar="), std::string::npos) << line;
        EXPECT_NE(line.find("PlayerCar2=finish@"), std::string::npos) << line;
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// A launch after the fifth big level, on the home screen: the race scene hands over to the
// bonus scene, whose intro opens; the bots play it, turn cards and go home. The store
// then holds what the log says was paid.
TEST_F(BonusDevEntryTest, AnOwedBonusLevelIsPlayedAndPaidThroughThePanels) {
    const StaticConfig& keys = StaticConfig::Instance();
    dm().leve = 10;
    dm().jiangLiLevel = 0;
    dm().panelState = 0;
    PlayerPrefs::SetInt(keys.levelInfoKey, 10);
    PlayerPrefs::SetInt(keys.jiangLiLevel, 0);
    const float goldBefore = dm().GetGold();
    // As the game opens: scene 0 on the home screen, the bots on.
    ScreenBotPlayer::Install(engine(), {1, 3});
    LoadScene(0);
    bool sawBonus = false, backHome = false;
    for (int frame = 0; frame < 60 * 240 && !backHome; ++frame) {
        Step();
        sawBonus = sawBonus || engine().scene().buildIndex() == 1;
        backHome = sawBonus && engine().scene().buildIndex() == 0;
    }
    ASSERT_TRUE(backHome) << "the close button leads home";
    EXPECT_EQ(PlayerPrefs::GetInt(keys.jiangLiLevel), 1);
    EXPECT_EQ(dm().panelState, 0);

    int logged = 0, cards = 0;
    const std::regex done("Bonus level 0 done: (\\d+) gold collected.*"), card("Bonus card \\d+: \\+(\\d+) gold");
    for (const std::string& line : logs()) {
        std::smatch m;
        if (std::regex_match(line, m, done)) logged += std::stoi(m[1]);
        if (std::regex_match(line, m, card)) {
            logged += std::stoi(m[1]);
            ++cards;
        }
    }
    EXPECT_GE(cards, 1);
    EXPECT_GT(logged, 100);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(keys.gold), goldBefore + static_cast<float>(logged));
    for (const std::string& e : errors()) ADD_FAILURE() << e;
}

TEST_F(BonusDevEntryTest, RefusesAnIndexWithoutABonusLevel) {
    BonusDevEntry::Options options;
    options.bonus = static_cast<int>(dm().awardData.size());
    EXPECT_FALSE(BonusDevEntry::Start(engine(), options));
    EXPECT_TRUE(ErrorContains("--race-bonus needs a bonus index from 0 to"));
}

}  // namespace
