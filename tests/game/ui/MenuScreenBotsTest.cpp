#include <gtest/gtest.h>

#include "dev/ScreenBotPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "race/WheelDriveMy.h"
#include "tests/game/ui/MenuTest.h"
#include "ui/menu/PanelGarage.h"

namespace {

// The menus played by their screen bots on the real scene 0, headless, from a profile
// with gold to spend: the bot upgrades, unlocks a colour, draws a car and picks one, and
// the race it starts drives exactly the car, colour and speeds the store holds.
class MenuScreenBotsTest : public MenuTest {
protected:
    bool RaceStarted() {
        GameObject* loading = Find("Canvas/PanelLoading");
        return dm().panelState == 1 && loading && loading->activeInHierarchy();
    }
    bool AnyStored(const std::string& base, int above) {
        for (const CarData& c : dm().carData)
            if (PlayerPrefs::GetInt(Key(base, c.id), 0) > above) return true;
        return false;
    }
};

TEST_F(MenuScreenBotsTest, TheBotShopsAndTheNextRaceDrivesWhatItBought) {
    PlayerPrefs::SetFloat(keys().gold, 3000);
    Launch(std::string("{") + kFastAds + "}");
    ScreenBotPlayer::Install(engine(), {1.0f, 11});
    bool upgraded = false, coloured = false, drawn = false;
    for (int round = 0; round < 8 && !(upgraded && coloured && drawn); ++round) {
        dm().panelState = 0;  // back home, as a player comes back after a race
        LoadScene(0);
        Step();
        ASSERT_TRUE(Find("Canvas/PanelMain")->activeInHierarchy());
        // The race's camera never shows the showrooms' layer.
        EXPECT_EQ(FindComponent<Camera>("Main Camera")->cullingMask & (1 << PanelGarage::kShowroomLayer), 0);
        for (int frame = 0; frame < 60 * 90 && !RaceStarted(); ++frame) Step();
        ASSERT_TRUE(RaceStarted()) << "round " << round << ": the bot never pressed start";
        upgraded = AnyStored(keys().unlockCarSpeed, 0);
        coloured = AnyStored(keys().unlockCarColor, 0);
        drawn = Stored(keys().lotteryCarNumber) >= 1;
    }
    EXPECT_TRUE(upgraded);
    EXPECT_TRUE(coloured);
    EXPECT_TRUE(drawn);
    EXPECT_GE(Gold(), 0);

    // The race scene drives the car and colour the store holds, at its stored levels.
    const int car = dm().selectedCarID;
    EXPECT_EQ(Stored(keys().selectedCar), car);
    EXPECT_TRUE(PlayerPrefs::HasKey(Key(keys().unlockCar, car)));
    const int colour = Stored(Key(keys().selectedCarColor, car));
    EXPECT_EQ(dm().selectedCarColor, colour);
    Transform* holder = Find("PlayerCar/Model")->transform();
    ASSERT_GT(holder->childCount(), 2);
    GameObject* model = holder->GetChild(2)->gameObject();
    EXPECT_EQ(model->name, "Car" + std::to_string(car));
    Transform* shell = DataManager::FindDeepChild(model, "cheshen");
    ASSERT_NE(shell, nullptr);
    EXPECT_EQ(shell->gameObject()->GetComponent<MeshRenderer>()->material->path(),
              "CarMaterial/" + dm().SelectedCarColorName()[static_cast<size_t>(colour)]);
    auto* body = FindComponent<WheelDriveMy>("PlayerCar");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->MaxSpeed, dm().SelectedCarSpeed(0));
    EXPECT_FLOAT_EQ(body->accelerated, dm().SelectedCarAddSpeed(0));
    std::printf("bot run: car %d colour %d speed level %d acceleration level %d, %d draws, gold left %.0f\n", car, colour,
                Stored(Key(keys().unlockCarSpeed, car)), Stored(Key(keys().unlockCarAddSpeed, car)),
                Stored(keys().lotteryCarNumber), Gold());
}

}  // namespace
