#include <gtest/gtest.h>

#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "tests/game/ui/MenuTest.h"
#include "ui/menu/PanelMain.h"

namespace {

class PanelMainTest : public MenuTest {
protected:
    PanelMain* panel() { return FindComponent<PanelMain>("Canvas/PanelMain"); }
    static constexpr const char* kPanel = "Canvas/PanelMain";
    std::string P(const std::string& child) const { return std::string(kPanel) + "/" + child; }
};

TEST_F(PanelMainTest, OpensOnTheHomeScreenWithGoldCarAndBars) {
    Own(2, 1, 1);
    PlayerPrefs::SetInt(keys().selectedCar, 2);
    Open(0, 321);
    ASSERT_TRUE(Active(kPanel));
    EXPECT_FALSE(Active("Canvas/PanelGarage"));
    EXPECT_EQ(TextOf(P("GoldPill/TxtGold")), "321");
    EXPECT_EQ(FindComponent<Image>(P("CarStage/ImgCar"))->sprite->path(), "Car2D/car_2");
    // Bars: level 1 now, level 2 next; the next one is never below the current one.
    auto value = [&](const std::string& path) { return FindComponent<Slider>(P(path))->value(); };
    float speed = value("Bars/Speed/Track/SliSpeed"), next = value("Bars/Speed/Track/SliSpeedNext");
    EXPECT_NEAR(speed, (dm().SelectedCarSpeed(0) - 16.8f) / 8.2f, 1e-5f);
    EXPECT_GT(next, speed);
    EXPECT_NEAR(value("Bars/Accel/Track/SliAddSpeed"), (dm().SelectedCarAddSpeed(0) - 38) / 44.0f, 1e-5f);
    EXPECT_EQ(dm().sceneState, 0);
    EXPECT_EQ(dm().imgLvTxt.size(), 143u);
}

// The upgrade button: gold enough pays and raises the levels; gold short turns it into a
// video offer that upgrades for free once the video is watched; both levels full disables it.
TEST_F(PanelMainTest, UpgradeTable) {
    struct Case {
        int speed, addSpeed;  // car 0 has maxLevel 5
        float gold;
        bool video;           // the video face is on
        int speedAfter, addSpeedAfter;
        float goldAfter;
    };
    // Prices of car 0 by level sum: 60, 75, 90, 105, 120, 135, 150, 165, 180, 195.
    const Case cases[] = {
        {0, 0, 100, false, 1, 1, 40},   // both below the top: both rise, price item 0
        {5, 2, 200, false, 5, 3, 35},   // top speed at the top: acceleration alone (item 7 = 165)
        {2, 5, 200, false, 3, 5, 35},   // acceleration at the top: top speed alone
        {0, 0, 59, true, 1, 1, 59},     // one short: the video pays
        {5, 5, 9999, false, 5, 5, 9999},  // nothing left to buy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "levels " << c.speed << "/" << c.addSpeed << " gold " << c.gold);
        Own(0, c.speed, c.addSpeed);
        PlayerPrefs::SetInt(keys().selectedCar, 0);
        Open(0, c.gold);
        const bool full = c.speed == 5 && c.addSpeed == 5;
        EXPECT_EQ(UiDriver::IsInteractable(P("BtnUp")), !full);
        EXPECT_EQ(Active(P("BtnUp/ImgAD")), c.video);
        EXPECT_EQ(Active(P("BtnUp/TxtUpPrice")), !c.video && !full);
        EXPECT_EQ(Active(P("BtnUp/TxtFullLevel")), full);
        if (full) {
            EXPECT_EQ(TextOf(P("BtnUp/TxtUpPrice")), "");
            // The button is off; a direct call still changes nothing and says why.
            panel()->CallOnClickBtnUp(AdvertisingReturn::SUCCEED);
            EXPECT_TRUE(ErrorContains("两个等级都满级了这里应该不能点击"));
        } else {
            if (c.video) WaitForVideo();
            EXPECT_TRUE(UiDriver::Click(P("BtnUp"))) << UiDriver::lastError();
            if (c.video) WatchVideo();
            Step();
        }
        EXPECT_EQ(Stored(Key(keys().unlockCarSpeed, 0)), c.speedAfter);
        EXPECT_EQ(Stored(Key(keys().unlockCarAddSpeed, 0)), c.addSpeedAfter);
        EXPECT_FLOAT_EQ(Gold(), c.goldAfter);
        if (!full) {
            EXPECT_EQ(Stored(keys().guide), 1);
            EXPECT_EQ(Stored(keys().guideUp), 0);
        }
        if (!full && !c.video) {
            EXPECT_TRUE(Active(P("BtnUp/ImgGuang"))) << "the glow shows for half a second";
            StepSeconds(0.6);
            EXPECT_FALSE(Active(P("BtnUp/ImgGuang")));
        }
    }
}

TEST_F(PanelMainTest, NoVideoShowsTipZeroAndChangesNothing) {
    Open(0, 10);
    network();  // services up; no video loaded yet on the first frames
    ThirdSdk::ThirdSdkAdsController::Instance();
    ASSERT_TRUE(Active(P("BtnUp/ImgAD")));
    if (!ThirdSdk::ThirdSdkAdsController::Instance().IsRewardedVideoAvailability()) {
        EXPECT_TRUE(UiDriver::Click(P("BtnUp")));
        EXPECT_TRUE(TipShown(0));
    }
    EXPECT_EQ(Stored(Key(keys().unlockCarSpeed, 0)), 0);
    EXPECT_FLOAT_EQ(Gold(), 10);
}

TEST_F(PanelMainTest, APriceThatIsNotANumberRefusesThePurchase) {
    Open(0, 500);
    dm().carData[0].levelPrice = "[6O,75,90]";  // a letter O for a zero
    panel()->UpdateUpPrice();
    EXPECT_TRUE(Active(P("BtnUp/ImgAD"))) << "an unreadable price is never affordable";
    // Even asked to pay directly it takes nothing and says so.
    Find(P("BtnUp/ImgAD"))->SetActive(false);
    ClearLogs();
    panel()->OnClickBtnUp();
    EXPECT_TRUE(ErrorContains("is not a number"));
    EXPECT_FLOAT_EQ(Gold(), 500);
    EXPECT_EQ(Stored(Key(keys().unlockCarSpeed, 0)), 0);
}

// The five indicators: (race index, bonus levels played) -> labels, reached marks and
// bonus marks, and whether the trial offer may show.
TEST_F(PanelMainTest, LevelStripWindows) {
    struct Case {
        int leve, jiangLi;
        std::vector<std::string> labels;
        std::vector<bool> reached;  // empty: the centred window leaves the marks as the scene has them
        int bonusAt;                // indicator with the bonus mark, -1 none
        bool tryHidden;
    };
    const std::vector<Case> cases = {
        {0, 0, {"1", "2", "3", "4", "5"}, {true, false, false, false, false}, -1, false},
        {8, 0, {"3", "4", "5", "", "6"}, {}, 3, false},
        {10, 0, {"4", "5", "", "6", "7"}, {}, 2, true},
        {238, 23, {"116", "117", "118", "119", "120"}, {true, true, true, true, true}, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "leve " << c.leve);
        PlayerPrefs::SetInt(keys().levelInfoKey, c.leve);
        PlayerPrefs::SetInt(keys().jiangLiLevel, c.jiangLi);
        Open(0);
        for (int i = 0; i < 5; ++i) {
            std::string lv = P("LevelStrip/ImgLv" + std::to_string(i));
            EXPECT_EQ(TextOf(lv + "/Label"), c.labels[static_cast<size_t>(i)]) << i;
            EXPECT_EQ(Active(lv + "/Bonus"), i == c.bonusAt) << i;
            if (!c.reached.empty()) {
                EXPECT_EQ(Active(lv + "/Reached"), c.reached[static_cast<size_t>(i)]) << i;
            }
        }
        EXPECT_EQ(!Active(P("BtnTry")), c.tryHidden);
    }
}

TEST_F(PanelMainTest, TrialOfferHidesWhenEveryTrialCarIsOwnedAndOtherwiseStartsTheTrial) {
    for (int id : {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19}) Own(id);
    Open(0);
    EXPECT_FALSE(Active(P("BtnTry")));

    PlayerPrefs::DeleteKey(Key(keys().unlockCar, 7));
    Open(0);
    ASSERT_TRUE(Active(P("BtnTry")));
    EXPECT_EQ(dm().tryCarID, 7);
    EXPECT_EQ(FindComponent<Image>(P("BtnTry/img_Car"))->sprite->path(), "Car2D/car_7");
    WaitForVideo();
    int tried = -1;
    struct Listener {
        int* out;
        void TryPlayerCar(EventPayload p) { *out = p.value_or(-1); }
    } listener{&tried};
    EventCenter::AddListener(EventTypeGame::TryPlayerCar, &listener, &Listener::TryPlayerCar);
    EXPECT_TRUE(UiDriver::Click(P("BtnTry")));
    WatchVideo();
    EventCenter::RemoveListener(EventTypeGame::TryPlayerCar, &listener, &Listener::TryPlayerCar);
    EXPECT_EQ(tried, 7);
    EXPECT_EQ(dm().panelState, 1);
    // The reloaded race scene took the trial car for this big level.
    EXPECT_TRUE(dm().isShiYong);
    EXPECT_EQ(dm().tryCarID, 7);
}

TEST_F(PanelMainTest, StartReloadsIntoTheRaceAndSettingsAndGarageSwitchPanels) {
    Open(0);
    EXPECT_FALSE(PlayerPrefs::HasKey(keys().guide));
    EXPECT_TRUE(UiDriver::Click(P("BtnGarage")));
    EXPECT_FALSE(Active(kPanel));
    EXPECT_TRUE(Active("Canvas/PanelGarage"));
    Find("Canvas/PanelGarage")->SetActive(false);
    Find(kPanel)->SetActive(true);
    Step();
    dm().isSelectLevel = true;
    EXPECT_TRUE(UiDriver::Click(P("BtnStart")));
    EXPECT_EQ(dm().panelState, 1);
    EXPECT_FALSE(dm().isSelectLevel);
    EXPECT_EQ(Stored(keys().guide), 0);
}

TEST_F(PanelMainTest, NameFieldCountsBytesDropsControlsAndKeepsTheOldNameForABlankOne) {
    Open(0);
    PanelMain* p = panel();
    auto typed = [&](const std::string& start, char32_t c) { return p->OnValidateInput(start, 0, c); };
    EXPECT_EQ(typed(std::string(19, 'a'), U'b'), U'b');
    EXPECT_EQ(typed(std::string(20, 'a'), U'b'), U'\0') << "the 21st Latin letter";
    EXPECT_EQ(typed("赛车赛车赛", U'车'), U'车') << "six Chinese characters are 18 bytes";
    EXPECT_EQ(typed("赛车赛车赛车", U'车'), U'\0') << "the seventh would be 21";
    EXPECT_EQ(typed("ab", U'\t'), U'\0');
    EXPECT_EQ(typed("ab", U'\x1b'), U'\0');
    EXPECT_EQ(typed("ab", U'\u0085'), U'\0');

    FindComponent<::InputField>(P("NameField"))->SetTextWithoutNotify("");
    EXPECT_TRUE(UiDriver::Type(P("NameField"), "Racer\tOne"));
    UiDriver::Key(TextInputEvent::Key::Return);
    Step();
    EXPECT_EQ(dm().palyerName, "RacerOne");
    EXPECT_EQ(PlayerPrefs::GetString(keys().playerName), "RacerOne");

    p->InputField("  \n ");
    EXPECT_EQ(dm().palyerName, "RacerOne") << "a blank name keeps the old one";
    p->InputField("");
    EXPECT_EQ(dm().palyerName, "RacerOne");
    p->InputField(" 小\x07明 ");
    EXPECT_EQ(dm().palyerName, "小明");
    EXPECT_EQ(FindComponent<::InputField>(P("NameField"))->text(), "小明");
}

TEST_F(PanelMainTest, LevelNumberTextSetsTheQualifierOfThatLevel) {
    Open(0);
    struct Case {
        const char* text;
        int leve, jiangLi;
    };
    dm().leve = 40;
    dm().jiangLiLevel = 3;
    for (const Case& c : {Case{"6", 10, 1}, Case{"5", 8, 0}, Case{"abc", 8, 0}, Case{"6x", 8, 0}, Case{"0", 8, 0},
                          Case{"-3", 8, 0},
                          Case{"121", 8, 0}, Case{"120", 238, 23}}) {
        SCOPED_TRACE(c.text);
        panel()->InputFieldXuanGuan(c.text);
        EXPECT_EQ(dm().leve, c.leve);
        EXPECT_EQ(dm().jiangLiLevel, c.jiangLi);
        EXPECT_EQ(Stored(keys().levelInfoKey), c.leve);
    }
}

}  // namespace
