/*
 * Plays the garage panel through clicks and short videos, then compares what the player sees with
 * what the store holds. A test writes its profile first, with Own or PlayerPrefs, and then calls
 * Open, which starts the services and the scene afresh on it; a value stored later is not part of
 * that launch. Clicks go through UiDriver by object path, and time moves only when a test steps
 * the engine. Results are read from the stored keys, the active objects and the material on the
 * car model.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Material.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/ui/MenuTest.h"
#include "ui/menu/PanelGarage.h"

namespace {

// Open may run twice in a test and reloads the scene, so the helpers look their objects up on each
// call instead of keeping pointers from the scene before.
class PanelGarageTest : public MenuTest {
protected:
    static constexpr const char* kPanel = "Canvas/PanelGarage";
    std::string P(const std::string& child) const { return std::string(kPanel) + "/" + child; }
    PanelGarage* garage() { return FindComponent<PanelGarage>(kPanel); }
    float ViewX(int page) { return FindComponent<RectTransform>(P("Pages/Page" + std::to_string(page)))->anchoredPosition().x; }
    // The page whose view sits where a shown page sits.
    int ShownPage() {
        // Gives 0 when no view sits at x = 0 and -1 when more than one does, so comparing with a
        // page number also proves that the other two are out of the way.
        int shown = 0;
        for (int p = 1; p <= 3; ++p)
            if (ViewX(p) == 0) shown = shown ? -1 : p;
        return shown;
    }
    std::string ShellMaterial() {
        // A model without this child gives an empty path, so the comparison in the test fails
        // instead of a null pointer being followed.
        Transform* shell = DataManager::FindDeepChild(garage()->car.get(), "cheshen");
        return shell ? shell->gameObject()->GetComponent<MeshRenderer>()->material->path() : "";
    }
};

// Each arrow shows exactly when a page lies on its side, so page 3 is reachable from
// page 2; the garage opens on the page of the chosen car.
TEST_F(PanelGarageTest, PageArrowsAtEachPage) {
    Open(2);
    ASSERT_TRUE(Active(kPanel));
    EXPECT_EQ(garage()->page, 1);
    struct Step {
        int page;
        bool left, right;
    };
    // Each round checks a page and then clicks on to the next. Page 3 has no right arrow, so the
    // walk ends there, and the click on the left arrow after the loop must lead back to 2.
    for (const Step& s : {Step{1, false, true}, Step{2, true, true}, Step{3, true, false}}) {
        SCOPED_TRACE(s.page);
        EXPECT_EQ(ShownPage(), s.page);
        EXPECT_EQ(Active(P("BtnLeft")), s.left);
        EXPECT_EQ(Active(P("BtnRight")), s.right);
        if (s.right) {
            EXPECT_TRUE(UiDriver::Click(P("BtnRight"))) << UiDriver::lastError();
        }
        Step();
    }
    EXPECT_TRUE(UiDriver::Click(P("BtnLeft")));
    EXPECT_EQ(ShownPage(), 2);

    // The choice is stored before the second Open, since the garage picks its opening page from
    // the stored car.
    Own(13);
    PlayerPrefs::SetInt(keys().selectedCar, 13);
    Open(2);
    EXPECT_EQ(garage()->page, 3) << "car 13 is a lottery car";
    EXPECT_EQ(ShownPage(), 3);
}

TEST_F(PanelGarageTest, PagesKeepTableOrderForEqualSortKeysAndLeaveOtherTypesOut) {
    std::vector<CarData> cars(5);
    int sorts[] = {3, 1, 3, 1, 2};
    for (int i = 0; i < 5; ++i) cars[static_cast<size_t>(i)].id = i, cars[static_cast<size_t>(i)].sort = sorts[i];
    // The sort has to be stable: ids 1 and 3 share key 1, id 4 has key 2, and ids 0 and 2 share
    // key 3, which gives 1, 3, 4, 0, 2.
    PanelGarage::Sort(cars);
    std::vector<int> ids;
    for (const CarData& c : cars) ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<int>{1, 3, 4, 0, 2}));
    // Page 0 means the car is on no page; types 2 and 3 share page 2.
    for (auto [type, page] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 2}, std::pair{4, 3}, std::pair{5, 0}})
        EXPECT_EQ(PanelGarage::PageOf(type), page) << type;

    Open(2);
    size_t tiles = 0;
    // The sum over the three pages equals the table size only if no car was left out or shown
    // twice.
    for (int p = 1; p <= 3; ++p) tiles += Find(P("Pages/Page" + std::to_string(p) + "/Viewport/Content"))->transform()->childCount();
    EXPECT_EQ(tiles, dm().carData.size()) << "the shipped table has no type 0 or 5";
}

// Colour k unlocked: swatches 0..k open, the rest locked; each video opens one more, and
// the last one turns the button off. The model wears the chosen colour's material.
TEST_F(PanelGarageTest, ColourLocksAndUnlockByVideo) {
    Own(0, 0, 0, 0, 0);
    Open(2);
    WaitForVideo();
    const std::vector<std::string> names = dm().SelectedCarColorName();
    // Four states and three videos: with 1 unlocked, swatches 0 and 1 are open and 2 and 3 locked;
    // at 3 nothing is left to unlock and the loop only checks.
    for (int unlocked = 0; unlocked <= 3; ++unlocked) {
        SCOPED_TRACE(unlocked);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Active(P("Colors/TogColor" + std::to_string(i) + "/Lock")), i > unlocked) << i;
        EXPECT_EQ(UiDriver::IsInteractable(P("Colors/BtnAdColor")), unlocked < 3);
        EXPECT_EQ(Stored(Key(keys().selectedCarColor, 0)), unlocked) << "a new colour becomes the chosen one";
        EXPECT_EQ(ShellMaterial(), "CarMaterial/" + names[static_cast<size_t>(unlocked)]);
        if (unlocked < 3) {
            EXPECT_TRUE(UiDriver::Click(P("Colors/BtnAdColor"))) << UiDriver::lastError();
            WatchVideo();
            StepSeconds(0.3);
        }
    }
    // A late video outcome with every colour open changes nothing.
    garage()->CallOnClickBtnAdColor(AdvertisingReturn::SUCCEED);
    // The handler was called directly, past the disabled button, so the count has to be held at 3
    // by the handler itself.
    EXPECT_EQ(Stored(Key(keys().unlockCarColor, 0)), 3);
    // The swatches wear the car's colours.
    std::vector<Color> colours = dm().SelectedCarUnlockColor();
    EXPECT_EQ(FindComponent<Image>(P("Colors/TogColor2"))->color, colours[2]);
}

TEST_F(PanelGarageTest, ACarOpensInItsStoredColour) {
    // Colours 0 to 2 are open and 2 is the chosen one, so a garage that fell back to colour 0
    // would fail here.
    Own(1, 0, 0, 2, 2);
    PlayerPrefs::SetInt(keys().selectedCar, 1);
    Open(2);
    EXPECT_TRUE(FindComponent<Toggle>(P("Colors/TogColor2"))->isOn());
    EXPECT_EQ(ShellMaterial(), "CarMaterial/" + dm().SelectedCarColorName()[2]);
    EXPECT_EQ(dm().selectedCarColor, 2);
    // The model is on the showroom's layer, under the showroom's holder, and the panel's
    // picture shows that showroom's camera.
    GameObject* model = garage()->car.get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->transform()->parent()->gameObject()->name, "GarageCarParent");
    // Cameras pick what they draw by each object's layer, so it is checked on a nested part and
    // not just on the model's root.
    EXPECT_EQ(DataManager::FindDeepChild(model, "cheshen")->gameObject()->layer, PanelGarage::kShowroomLayer);
    EXPECT_EQ(FindComponent<RawImage>(P("Stage/CarView"))->texture,
              FindComponent<Camera>("GarageShowroom/Camera")->targetTexture);
}

TEST_F(PanelGarageTest, UpgradesWithGoldOrAVideoAndTheHintGoesForGood) {
    Own(0);
    // 100 gold covers the first price of 60 and leaves 40, which is short of the next.
    Open(2, 100);
    EXPECT_TRUE(Active(P("BtnUp/ImgGuideUp"))) << "gold covers the first upgrade and the hint was never seen";
    EXPECT_FALSE(Active(P("BtnLottery/ImgGuideLottery")));
    EXPECT_TRUE(Active(P("BtnUp/UpPrice")));
    EXPECT_EQ(TextOf(P("BtnUp/UpPrice/TxtUpPrice")), "-60");
    EXPECT_TRUE(UiDriver::Click(P("BtnUp")));
    Step();
    EXPECT_FLOAT_EQ(Gold(), 40);
    EXPECT_EQ(Stored(Key(keys().unlockCarSpeed, 0)), 1);
    EXPECT_FALSE(Active(P("BtnUp/ImgGuideUp")));
    // Stored gives -1 for a missing key, so 0 proves that the hint's flag was written.
    EXPECT_EQ(Stored(keys().guideUp), 0);
    // The next upgrade costs 90: short of gold, the video face pays.
    EXPECT_TRUE(Active(P("BtnUp/UpAD")));
    EXPECT_FALSE(Active(P("BtnUp/UpPrice")));
    WaitForVideo();
    EXPECT_TRUE(UiDriver::Click(P("BtnUp")));
    WatchVideo();
    EXPECT_EQ(Stored(Key(keys().unlockCarSpeed, 0)), 2);
    // The level rose to 2 while the gold stayed at 40: the video was the whole price.
    EXPECT_FLOAT_EQ(Gold(), 40);
    // The upgrade effect under the model's first child plays again.
    Transform* fx = DataManager::FindDeepChild(garage()->car->transform()->GetChild(0), "shengji");
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->gameObject()->activeSelf());
    // With 1000 gold the upgrade is affordable again, so only the stored flag can keep the hint
    // away.
    Open(2, 1000);
    EXPECT_FALSE(Active(P("BtnUp/ImgGuideUp"))) << "seen once, never again";
    EXPECT_TRUE(Active(P("BtnLottery/ImgGuideLottery")));
}

TEST_F(PanelGarageTest, GoldVideoPaysAHundredAfterTheCoinsFly) {
    Open(2, 30);
    WaitForVideo();
    EXPECT_TRUE(UiDriver::Click(P("Stage/BtnAdGold")));
    // The video plays for one second, then the coins show; the gold comes 1.25 s later.
    for (int i = 0; i < 600 && !Active(P("Stage/ImgGoldAnim")); ++i) Step();
    ASSERT_TRUE(Active(P("Stage/ImgGoldAnim")));
    // 1.1 s is just before the payment at 1.25 s, and the next 0.25 s leads to 1.35 s, just after
    // it. By 1.55 s the coins must be gone.
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Gold(), 30);
    StepSeconds(0.25);
    EXPECT_FLOAT_EQ(Gold(), 130);
    EXPECT_EQ(TextOf(P("GoldPill/TxtGold")), "130");
    StepSeconds(0.2);
    EXPECT_FALSE(Active(P("Stage/ImgGoldAnim")));
}

TEST_F(PanelGarageTest, TheBannerGoesWhileTheGarageIsOpenAndCloseLeadsHome) {
    Open(2);
    auto& ads = ThirdSdk::ThirdSdkAdsController::Instance();
    EXPECT_TRUE(ads._createAndHideBanner);
    EXPECT_FALSE(network().bannerVisible());
    int updates = 0;
    // Counts through a pointer, so the total stays in the test's own variable.
    struct Counter {
        int* n;
        void UpadtePlayerCar(EventPayload) { ++*n; }
    } counter{&updates};
    EventCenter::AddListener(EventTypeGame::UpadtePlayerCar, &counter, &Counter::UpadtePlayerCar);
    EXPECT_TRUE(UiDriver::Click(P("BtnClose")));
    Step();
    // The listener was registered with the address of a local, so it must go before counter does.
    // The checks since AddListener are EXPECTs, which do not return early and skip this line.
    EventCenter::RemoveListener(EventTypeGame::UpadtePlayerCar, &counter, &Counter::UpadtePlayerCar);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(Active(kPanel));
    EXPECT_TRUE(Active("Canvas/PanelMain"));
    EXPECT_FALSE(ads._createAndHideBanner);
}

}  // namespace
