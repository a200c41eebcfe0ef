#include "dev/RaceDevEntry.h"
#include "dev/ScreenBotPlayer.h"
#include "dev/ScreenBots.h"
#include "tests/game/ui/race/RaceScreenTest.h"

namespace {

class ScreenBotTest : public RaceScreenTest {};

TEST_F(ScreenBotTest, ThePointerHoldsReleasesAndTapsThroughTheEventSystem) {
    FinishGuides();
    OpenRace(0);
    ASSERT_TRUE(ReachRace());
    PointerDriver pointer;
    const std::string drive = "Canvas/PanelGame/BtnDrive";
    EXPECT_TRUE(pointer.Hold(drive, true));
    EXPECT_TRUE(pointer.IsHeld(drive));
    EXPECT_TRUE(dm().btnMouseDown);
    // A second finger taps the shield while the first keeps driving.
    dm().AddGold(500);
    EXPECT_TRUE(pointer.Tap("Canvas/PanelGame/BtnHuDun"));
    EXPECT_TRUE(dm().kaiQiHuDun);
    EXPECT_TRUE(dm().btnMouseDown);
    EXPECT_TRUE(pointer.Hold(drive, false));
    EXPECT_FALSE(dm().btnMouseDown);
    EXPECT_FALSE(pointer.Release(drive));
    EXPECT_EQ(pointer.lastError(), drive + " is not held");

    // What a finger cannot reach is not pressed, and says why.
    EXPECT_FALSE(pointer.Tap("Canvas/PanelGame/Nothing"));
    EXPECT_EQ(pointer.lastError(), "no object at Canvas/PanelGame/Nothing");
    EXPECT_FALSE(pointer.Tap("Canvas/PanelLoading"));
    EXPECT_EQ(pointer.lastError(), "Canvas/PanelLoading is not active");
    Find("Canvas/PanelPropGuide")->SetActive(true);
    EXPECT_FALSE(pointer.Press(drive));
    EXPECT_EQ(pointer.lastError(), drive + " is covered by Canvas/PanelPropGuide");
    EXPECT_FALSE(dm().btnMouseDown);
}

TEST_F(ScreenBotTest, EachPanelsOwnBotRunsWhileItIsOpen) {
    EXPECT_TRUE(ScreenBots::Find("PanelGame"));
    EXPECT_TRUE(ScreenBots::Find("PanelPropGuide"));
    EXPECT_FALSE(ScreenBots::Find("NoSuchPanel"));
}

// A fresh profile at the shield guide's level: the bot claims the gift, uses one shield
// through the guide's button, and the race then runs to its end through the drive button.
TEST_F(ScreenBotTest, TheBotGoesThroughTheGuideAndWinsTheRace) {
    for (int race : {0, 1}) {
        SCOPED_TRACE(race);
        PlayerPrefs::DeleteKey(StaticConfig::Instance().guidePropHuDun);
        dm().propData[0].guide = 0;
        TrackOptions track;
        track.pieces = 4;
        track.threeRacers = race % 2 == 0;
        track.aiMotor = R"("MaxSpeed": 12, "accelerated": 20, "deceleration": 30)";
        Obstacle a, b;
        a.gate = b.gate = true;
        a.z = 120;
        b.z = 260;
        track.obstacles = {a, b};
        AddTemplate("LevelDesign/Track" + std::to_string(race), TrackJson(track));
        EventCounter succeed(EventTypeGame::ShowPanelSucceed);
        RaceDevEntry::Options options;
        options.race = race;
        options.autoplay = true;
        options.maxSeconds = 120;
        RaceRecorder::Outcome outcome;
        ASSERT_TRUE(RaceDevEntry::RunHeadless(engine(), options, outcome));
        EXPECT_TRUE(outcome.won) << outcome.Line();
        EXPECT_EQ(succeed.count, 1);
        EXPECT_EQ(outcome.racers[0].wrecks, 0) << outcome.Line();
        if (race == 0) {
            EXPECT_TRUE(PlayerPrefs::HasKey(StaticConfig::Instance().guidePropHuDun)) << "the guide was completed";
            EXPECT_EQ(PlayerPrefs::GetInt(StockKey(0)), 1) << "two given, one used";
        }
        EXPECT_TRUE(Active("Canvas/PanelSucceed"));
        for (const std::string& e : errors()) ADD_FAILURE() << e;
        ClearLogs();
    }
}

}  // namespace
