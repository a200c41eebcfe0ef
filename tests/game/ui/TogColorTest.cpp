/*
 * Checks how the garage's colour swatches accept or refuse a choice. An accepted swatch has to
 * change the chosen colour in the data manager, store it under the car's key and broadcast one
 * UpdateColor. A refused one has to leave all three alone and hand the selection back to the
 * swatch that was on.
 */
#include <gtest/gtest.h>

#include "tests/game/ui/MenuTest.h"
#include "ui/menu/PanelGarage.h"
#include "ui/menu/TogColor.h"

namespace {

class TogColorTest : public MenuTest {
protected:
    Toggle* Swatch(int i) { return FindComponent<Toggle>("Canvas/PanelGarage/Colors/TogColor" + std::to_string(i)); }
};

TEST_F(TogColorTest, AnOpenColourIsChosenAndStoredALockedOneIsRefused) {
    // Car 0 has colour 1 open and colour 2 locked; both halves of the test rest on that.
    Own(0, 0, 0, 1, 0);
    Open(2);
    ASSERT_TRUE(Swatch(0)->isOn());
    int repaints = 0;
    struct Counter {
        int* n;
        void UpdateColor(EventPayload) { ++*n; }
    } counter{&repaints};
    // Added after the panel has opened, so repaints during opening are not counted.
    EventCenter::AddListener(EventTypeGame::UpdateColor, &counter, &Counter::UpdateColor);

    EXPECT_TRUE(UiDriver::Click("Canvas/PanelGarage/Colors/TogColor1")) << UiDriver::lastError();
    EXPECT_EQ(dm().selectedCarColor, 1);
    EXPECT_EQ(Stored(Key(keys().selectedCarColor, 0)), 1);
    EXPECT_EQ(repaints, 1);

    // A tap on the lock of colour 2, and a keyboard, a pad or a bot that reaches its
    // toggle directly: both are refused.
    ClearLogs();
    UiDriver::Click("Canvas/PanelGarage/Colors/TogColor2");
    EXPECT_EQ(dm().selectedCarColor, 1);
    // Setting the toggle in code goes past the lock that covers it, so the refusal has to come
    // from the toggle's own handling: swatch 2 goes off again and swatch 1 is on.
    Swatch(2)->SetIsOn(true);
    EXPECT_FALSE(Swatch(2)->isOn());
    EXPECT_TRUE(Swatch(1)->isOn());
    EXPECT_EQ(dm().selectedCarColor, 1);
    EXPECT_EQ(Stored(Key(keys().selectedCarColor, 0)), 1);
    // Still the one repaint from colour 1: a refusal broadcasts nothing.
    EXPECT_EQ(repaints, 1);
    EXPECT_TRUE(LogContains("Colour 2 of car 0 is locked"));
    EventCenter::RemoveListener(EventTypeGame::UpdateColor, &counter, &Counter::UpdateColor);
}

}  // namespace
