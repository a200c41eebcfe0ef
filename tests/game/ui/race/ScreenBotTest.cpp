/*
 * Presses the race controls with a simulated pointer and checks both the game data and the reason
 * given for a refusal. The race is reached first so that the controls are on screen. A held button
 * stays held while another is tapped, until it is let go by its path.
 */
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
    // Hold with false has already let the button go, so a second release is refused with a reason.
    EXPECT_FALSE(pointer.Release(drive));
    EXPECT_EQ(pointer.lastError(), drive + " is not held");

    // What a finger cannot reach is not pressed, and says why.
    EXPECT_FALSE(pointer.Tap("Canvas/PanelGame/Nothing"));
    EXPECT_EQ(pointer.lastError(), "no object at Canvas/PanelGame/Nothing");
    EXPECT_FALSE(pointer.Tap("Canvas/PanelLoading"));
    EXPECT_EQ(pointer.lastError(), "Canvas/PanelLoading is not active");
    // Opening the guide panel lays it over the drive button, which is still active but can no
    // longer be reached.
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

}  // namespace
