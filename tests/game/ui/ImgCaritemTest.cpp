#include <gtest/gtest.h>

#include "tests/game/ui/MenuTest.h"
#include "ui/menu/ImgCaritem.h"
#include "ui/menu/PanelGarage.h"

namespace {

class ImgCaritemTest : public MenuTest {
protected:
    std::string Tile(int id) const {
        int page = PanelGarage::PageOf(DataManager::Instance().carData[static_cast<size_t>(id)].type);
        return "Canvas/PanelGarage/Pages/Page" + std::to_string(page) + "/Viewport/Content/Car" + std::to_string(id);
    }
    ImgCaritem* Item(int id) { return FindComponent<ImgCaritem>(Tile(id)); }
};

// Badges by how a locked car is won: lottery and starter cars none, bonus-level gifts the
// gift badge, level cars "LV" and the level; an owned car shows its picture, no shadow.
TEST_F(ImgCaritemTest, LockedTilesShowTheirShadowAndHowTheCarIsWon) {
    Own(7);
    Open(2);
    ASSERT_TRUE(Active("Canvas/PanelGarage"));
    for (const CarData& car : dm().carData) {
        SCOPED_TRACE(testing::Message() << "car " << car.id << " type " << car.type);
        ASSERT_NE(Item(car.id), nullptr);
        const std::string t = Tile(car.id);
        const bool owned = car.id == 0 || car.id == 7;
        EXPECT_EQ(Active(t + "/ImgCarCucoloris"), !owned);
        EXPECT_EQ(FindComponent<Image>(t + "/ImgCarCucoloris")->sprite->path(), "Car2DYinYing/car_" + std::to_string(car.id));
        if (owned) {
            EXPECT_EQ(FindComponent<Image>(t + "/Toggle")->sprite->path(), "Car2D/car_" + std::to_string(car.id));
            EXPECT_FALSE(Active(t + "/ImgTiaoJian"));
            continue;
        }
        EXPECT_EQ(Active(t + "/ImgTiaoJian"), car.type == 2 || car.type == 3);
        EXPECT_EQ(Active(t + "/ImgTiaoJian/ImgLiBao"), car.type == 2);
        EXPECT_EQ(Active(t + "/ImgTiaoJian/TxtLV"), car.type == 3);
        if (car.type == 3) {
            EXPECT_EQ(TextOf(t + "/ImgTiaoJian/TxtLV"), "LV" + std::to_string(car.achievement));
        }
        EXPECT_FALSE(FindComponent<Toggle>(t + "/Toggle")->isOn());
    }
    EXPECT_TRUE(FindComponent<Toggle>(Tile(0) + "/Toggle")->isOn());
}

TEST_F(ImgCaritemTest, ALockedCarCannotBeChosenEvenByCode) {
    Own(1);
    PlayerPrefs::SetInt(keys().selectedCar, 1);
    Open(2);
    ASSERT_TRUE(FindComponent<Toggle>(Tile(1) + "/Toggle")->isOn());
    GameObject* shown = FindComponent<PanelGarage>("Canvas/PanelGarage")->car.get();
    ASSERT_NE(shown, nullptr);
    ClearLogs();
    // A keyboard, a pad or a bot reaches the toggle that the shadow hides from fingers.
    FindComponent<Toggle>(Tile(4) + "/Toggle")->SetIsOn(true);
    Step();
    EXPECT_EQ(dm().selectedCarID, 1);
    EXPECT_EQ(Stored(keys().selectedCar), 1);
    EXPECT_FALSE(FindComponent<Toggle>(Tile(4) + "/Toggle")->isOn());
    EXPECT_TRUE(FindComponent<Toggle>(Tile(1) + "/Toggle")->isOn());
    EXPECT_EQ(FindComponent<PanelGarage>("Canvas/PanelGarage")->car.get(), shown) << "the model stays";
    EXPECT_TRUE(LogContains("Car 4 is locked"));
    // A tap lands on the shadow, not on the toggle.
    EXPECT_NE(UiDriver::HitAt(Tile(4) + "/Toggle"), Find(Tile(4) + "/Toggle"));

    // An owned car is chosen by a tap, stored, and shown.
    Own(2);
    Item(2)->UpdateUnlockCar(std::nullopt);
    Step();
    EXPECT_TRUE(UiDriver::Click(Tile(2) + "/Toggle")) << UiDriver::lastError();
    Step();
    EXPECT_EQ(dm().selectedCarID, 2);
    EXPECT_EQ(Stored(keys().selectedCar), 2);
    EXPECT_FALSE(FindComponent<Toggle>(Tile(1) + "/Toggle")->isOn());
}

}  // namespace
