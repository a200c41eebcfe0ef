/*
 * Checks which face the garage shortcut shows for a given amount of gold: an upgrade offer for a
 * car or the progress towards the next lottery draw. Each case stores the gold, launches the game
 * and loads a canvas holding just the shortcut, then reads the active objects, texts and fill
 * amounts. Stored preferences carry over between openings within a test, which is how an offer
 * made once is seen to stay away later.
 */
#include <gtest/gtest.h>

#include "tests/game/ui/MenuTest.h"
#include "ui/menu/ButtonPulse.h"
#include "ui/menu/GarageBtn.h"

namespace {

// The shortcut on a screen of its own, over the shipped tables.
class GarageBtnTest : public MenuTest {
protected:
    void OpenShortcut(float gold) {
        // Stored before Launch, so the game starts with this amount.
        PlayerPrefs::SetFloat(keys().gold, gold);
        Launch(std::string("{") + kFastAds + "}");
        LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "CanvasScaler"}], "children": [{"name": "GarageBtn", "template": "UI/Garage/GarageBtn"}]}]})");
        Step(2);
    }
    // Looked up afresh on each call, because every OpenShortcut loads a new scene.
    GarageBtn* shortcut() { return FindComponent<GarageBtn>("Canvas/GarageBtn"); }
    bool Pulsing() { return FindComponent<ButtonPulse>("Canvas/GarageBtn/Button")->enabled(); }
};

TEST_F(GarageBtnTest, OffersTheFirstNeverUpgradedCarOnlyWhenGoldIsStrictlyAbove) {
    // Car 0's first upgrade costs 60: 60 gold is not enough for the offer, 61 is.
    OpenShortcut(60);
    EXPECT_FALSE(shortcut()->isUpCar);
    EXPECT_FALSE(Active("Canvas/GarageBtn/Button/UpCar"));
    OpenShortcut(61);
    EXPECT_TRUE(shortcut()->isUpCar);
    EXPECT_EQ(shortcut()->upCarID, 0);
    EXPECT_TRUE(Active("Canvas/GarageBtn/Button/UpCar"));
    EXPECT_FALSE(Active("Canvas/GarageBtn/Button/BuyCar"));
    EXPECT_EQ(FindComponent<Image>("Canvas/GarageBtn/Button/UpCar/ImgUpCar")->sprite->path(), "Car2D/car_0");
    EXPECT_TRUE(Pulsing());
    // Offered once: leaving the screen with the offer up remembers it.
    Find("Canvas/GarageBtn")->SetActive(false);
    // The flag now stands for car 0, so the same 61 gold brings no offer on the next opening.
    EXPECT_EQ(Stored(Key(keys().unlockCarShowTiShi, 0)), 1);
    OpenShortcut(61);
    EXPECT_FALSE(shortcut()->isUpCar);
}

TEST_F(GarageBtnTest, LotteryProgressFaceAndTheTapIntoTheGarage) {
    // Marks car 0 as already offered. Otherwise 500 gold, well above its upgrade price of 60,
    // would bring up the offer instead of the lottery face.
    PlayerPrefs::SetInt(Key(keys().unlockCarShowTiShi, 0), 1);
    OpenShortcut(500);  // the first draw costs 500
    EXPECT_TRUE(Active("Canvas/GarageBtn/Button/BuyCar"));
    EXPECT_EQ(TextOf("Canvas/GarageBtn/Button/BuyCar/Bar/TxtGold"), "500/500");
    EXPECT_FLOAT_EQ(FindComponent<Image>("Canvas/GarageBtn/Button/BuyCar/Bar/JinDuTiao")->fillAmount, 1);
    EXPECT_TRUE(UiDriver::IsInteractable("Canvas/GarageBtn/Button"));
    EXPECT_TRUE(Pulsing());

    OpenShortcut(125);
    EXPECT_EQ(TextOf("Canvas/GarageBtn/Button/BuyCar/Bar/TxtGold"), "125/500");
    // 125 of 500 fills a quarter.
    EXPECT_FLOAT_EQ(FindComponent<Image>("Canvas/GarageBtn/Button/BuyCar/JinDuCe")->fillAmount, 0.25f);
    EXPECT_FALSE(UiDriver::IsInteractable("Canvas/GarageBtn/Button"));
    EXPECT_FALSE(Pulsing());
    // Gold arriving refreshes it.
    dm().AddGold(375);
    // 125 + 375 reaches the 500 needed, without the screen being opened again.
    EXPECT_TRUE(UiDriver::IsInteractable("Canvas/GarageBtn/Button"));
    EXPECT_TRUE(UiDriver::Click("Canvas/GarageBtn/Button"));
    EXPECT_EQ(dm().panelState, 2);
}

}  // namespace
