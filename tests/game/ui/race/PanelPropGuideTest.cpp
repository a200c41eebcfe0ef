/*
 * Takes the power-up guide from the end of the countdown to the start of the race, once for the
 * shield and once for the charge. Claiming the gift fills the stock and swaps the picture for a
 * button, and pressing that button spends one and sets the race going. Until then gameGo stays
 * false, which is how the tests see that the race is held.
 */
#include "tests/game/ui/race/RaceScreenTest.h"
#include "ui/race/PanelPropGuide.h"

namespace {

class PanelPropGuideTest : public RaceScreenTest {
protected:
    static constexpr const char* kGuide = "Canvas/PanelPropGuide";
    std::string Path(const std::string& child) const { return std::string(kGuide) + "/" + child; }
    // The countdown of race 4 ends on the guide of `prop` (0 the shield, 1 the charge).
    void OpenGuide(int prop) {
        dm().propData[0].guide = 4;
        dm().propData[1].guide = 4;
        // Race 4 reaches both levels and the shield goes first, so the charge's guide opens only
        // with the shield's key already written.
        if (prop == 1) PlayerPrefs::SetInt(StaticConfig::Instance().guidePropHuDun, 0);
        OpenRace(4);
        ASSERT_TRUE(ReachRace());
        ASSERT_TRUE(Active(kGuide));
        Step();  // the guide sets itself up when it starts
    }
};

TEST_F(PanelPropGuideTest, ClaimTwoUseOneAndTheRaceStarts) {
    struct Case {
        int prop;
        const char* picture;
        const char* other;
        const char* button;
        const char* otherButton;
        std::string key;
        std::string gift;
    } cases[] = {
        {0, "ImgHuDun", "ImgChongFeng", "BtnHuDun", "BtnChongFeng", StaticConfig::Instance().guidePropHuDun,
         "Free gift: 2 shields!\nA shield absorbs one hit from an obstacle."},
        {1, "ImgChongFeng", "ImgHuDun", "BtnChongFeng", "BtnHuDun", StaticConfig::Instance().guidePropChongFeng,
         "Free gift: 2 boosts!\nA boost charges you straight through the obstacles."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prop);
        // The first case leaves the shield's key behind. Both keys are removed so that OpenGuide
        // alone decides which guide is due.
        PlayerPrefs::DeleteKey(StaticConfig::Instance().guidePropHuDun);
        PlayerPrefs::DeleteKey(StaticConfig::Instance().guidePropChongFeng);
        // With an empty stock, the 2 read after the claim is exactly the gift, and the 1 after the
        // use shows one spent.
        PlayerPrefs::SetInt(StockKey(c.prop), 0);
        OpenGuide(c.prop);
        EXPECT_TRUE(Active(Path(c.picture)));
        EXPECT_FALSE(Active(Path(c.other)));
        EXPECT_FALSE(Active(Path(c.button)));
        EXPECT_EQ(TextAt(Path(std::string(c.picture) + "/Text")), c.gift);
        EXPECT_FALSE(control()->gameGo);

        ASSERT_TRUE(UiDriver::Click(Path(std::string(c.picture) + "/BtnLingQu"))) << UiDriver::lastError();
        EXPECT_EQ(PlayerPrefs::GetInt(StockKey(c.prop)), 2);
        // The key is written by the claim, before the power-up has been used.
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key));
        EXPECT_FALSE(Active(Path(c.picture)));
        EXPECT_TRUE(Active(Path(c.button)));
        EXPECT_FALSE(Active(Path(c.otherButton)));
        EXPECT_EQ(TextAt(Path(std::string(c.button) + "/Txt_propNumber")), "2 left");
        StepSeconds(1);
        EXPECT_FALSE(control()->gameGo) << "the race waits for the power-up";

        ASSERT_TRUE(UiDriver::Click(Path(c.button))) << UiDriver::lastError();
        EXPECT_EQ(PlayerPrefs::GetInt(StockKey(c.prop)), 1);
        EXPECT_TRUE(c.prop == 1 ? dm().kaiQiChongFeng : dm().kaiQiHuDun);
        EXPECT_TRUE(control()->gameGo);
        EXPECT_FALSE(Active(kGuide));
        // The in-race panel shows the guided button from the refresh the use sent.
        EXPECT_TRUE(Active(std::string("Canvas/PanelGame/") + c.button));
        // These flags live in the game data, which outlasts the scene, so they are cleared before
        // the next case loads it again.
        dm().kaiQiChongFeng = dm().kaiQiHuDun = false;
    }
}

TEST_F(PanelPropGuideTest, TheChargeIsRefusedWhilePushedBack) {
    OpenGuide(1);
    UiDriver::Click(Path("ImgChongFeng/BtnLingQu"));
    dm().tuiHui = true;
    UiDriver::Click(Path("BtnChongFeng"));
    EXPECT_FALSE(control()->gameGo);
    // A refused press costs nothing: both gifts are still there and the same button works once
    // tuiHui is cleared.
    EXPECT_EQ(PlayerPrefs::GetInt(StockKey(1)), 2);
    dm().tuiHui = false;
    UiDriver::Click(Path("BtnChongFeng"));
    EXPECT_TRUE(control()->gameGo);
}

}  // namespace
