/*
 * Steps through the countdown and checks its texts, the moment the race is released and the choice
 * between starting and opening a guide. The fixture brings the scene to the countdown or past it,
 * and the tests then read gameGo and the active panels. Guide keys and levels have to be set
 * before the countdown ends, because that is when the choice is made.
 */
#include "tests/game/ui/race/RaceScreenTest.h"
#include "ui/race/PanelPropGuide.h"
#include "ui/race/UIManager.h"

namespace {

class PanelReadyTest : public RaceScreenTest {};

TEST_F(PanelReadyTest, CountsThreeTwoOneThenStarts) {
    FinishGuides();
    OpenRace(0);
    GameControl* gc = control();
    gc->gameGo = true;  // whatever it was, the countdown holds the race
    ASSERT_TRUE(ReachCountdown());
    const std::string time = "Canvas/PanelReady/TxtTime";
    // The countdown shows 3 on the frame it opens, 2 a second later, 1 after two seconds.
    Step();
    EXPECT_EQ(TextAt(time), "3");
    EXPECT_FALSE(gc->gameGo);
    // The samples sit on either side of a change: 0.95 s is just short of the first second and 0.1
    // s more is just past it. The later one-second steps keep that small margin.
    StepSeconds(0.95);
    EXPECT_EQ(TextAt(time), "3");
    StepSeconds(0.1);
    EXPECT_EQ(TextAt(time), "2");
    StepSeconds(1.0);
    EXPECT_EQ(TextAt(time), "1");
    EXPECT_FALSE(gc->gameGo);
    EXPECT_FALSE(Active("Canvas/PanelGame/Go/TxtGo"));
    EXPECT_TRUE(Active("Canvas/PanelReady"));
    StepSeconds(1.0);
    EXPECT_EQ(TextAt(time), "GO!");
    EXPECT_TRUE(gc->gameGo);
    EXPECT_FALSE(Active("Canvas/PanelReady"));
    EXPECT_TRUE(Active("Canvas/PanelGame"));
    EXPECT_FALSE(Active("Canvas/PanelPropGuide"));
    // The word stays visible a moment above the controls.
    Step();
    EXPECT_TRUE(Active("Canvas/PanelGame/Go/TxtGo"));
    StepSeconds(1);
    EXPECT_FALSE(Active("Canvas/PanelGame/Go/TxtGo"));
}

// Which guide the end of the countdown opens, by the guide keys and the race index.
TEST_F(PanelReadyTest, TheGuideDecision) {
    // A guide is due when its key is absent and the race index has reached its level: with a
    // charge level of 6, race 6 opens it and race 5 does not. If both are due, as in race 6 with
    // levels 4 and 2, the shield wins.
    struct Case {
        const char* what;
        bool shieldDone, chargeDone;
        int race;
        int shieldFrom, chargeFrom;
        int guide;  // -1 the race starts
    } cases[] = {
        {"below the shield's level", false, false, 3, 5, 0, -1},
        {"at the shield's level", false, false, 4, 4, 0, 0},
        {"the shield comes first", false, false, 6, 4, 2, 0},
        {"charge after the shield", true, false, 6, 0, 6, 1},
        {"below the charge's level", true, false, 5, 0, 6, -1},
        {"both done", true, true, 200, 0, 0, -1},
        {"charge done, shield not", false, true, 4, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerPrefs::DeleteKey(StaticConfig::Instance().guidePropHuDun);
        PlayerPrefs::DeleteKey(StaticConfig::Instance().guidePropChongFeng);
        // The value written is 0, so it is the key's presence that marks a guide as done.
        if (c.shieldDone) PlayerPrefs::SetInt(StaticConfig::Instance().guidePropHuDun, 0);
        if (c.chargeDone) PlayerPrefs::SetInt(StaticConfig::Instance().guidePropChongFeng, 0);
        dm().propData[0].guide = c.shieldFrom;
        dm().propData[1].guide = c.chargeFrom;
        OpenRace(c.race);
        ASSERT_TRUE(ReachRace());
        auto* guide = FindComponent<PanelPropGuide>("Canvas/PanelPropGuide");
        ASSERT_TRUE(guide);
        EXPECT_EQ(Active("Canvas/PanelPropGuide"), c.guide >= 0);
        EXPECT_EQ(control()->gameGo, c.guide < 0);
        if (c.guide >= 0) {
            EXPECT_EQ(guide->guideID, c.guide);
            StepSeconds(2);
            EXPECT_FALSE(control()->gameGo) << "the race waits for the guide";
        }
    }
}

TEST_F(PanelReadyTest, WithoutAGuidePanelTheRaceAlwaysStarts) {
    // Level 0 makes the shield's guide due in race 0, so the missing panel is what lets the race
    // start.
    dm().propData[0].guide = 0;
    OpenRace(0);
    // Cleared after OpenRace, since loading the scene sets up a new UIManager with its own
    // references.
    Find("Canvas")->GetComponent<UIManager>()->panelPropGuide = nullptr;
    ASSERT_TRUE(ReachRace());
    EXPECT_TRUE(control()->gameGo);
}

}  // namespace
