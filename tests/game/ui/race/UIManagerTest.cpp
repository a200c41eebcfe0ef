/*
 * Checks how the race scene's panel manager picks the opening panel, reacts to broadcast events
 * and leaves the scene. The tests open a race with a chosen panelState, send an outcome event or
 * press a button, and read which panels under the Canvas are active. Event results are read
 * without stepping, so the manager has to act during the broadcast itself.
 */
#include "core/EventCenter.h"
#include "localization/I18N.h"
#include "tests/game/ui/race/RaceScreenTest.h"
#include "ui/race/UIManager.h"

namespace {

class UIManagerTest : public RaceScreenTest {
protected:
    UIManager* ui() { return FindComponent<UIManager>("Canvas"); }
};

TEST_F(UIManagerTest, EveryPanelOfTheSceneIsReferenced) {
    OpenRace(0, 0);
    UIManager* m = ui();
    ASSERT_TRUE(m);
    const std::pair<const char*, GameObject*> panels[] = {
        {"PanelFailed", m->panelFailed}, {"PanelSucceed", m->panelSucceed}, {"PanelReady", m->panelReady},
        {"PanelMain", m->panelMain}, {"PanelLoading", m->panelLoading}, {"PanelGame", m->panelGame},
        {"PanelSetting", m->panelSetting}, {"PanelGarage", m->panelGarage}, {"PanelUnlockCar", m->panelUnlockCar},
        {"PanelAwardEnd", m->panelAwardEnd}, {"PanelAppraise", m->panelAppraise}};
    for (const auto& [name, go] : panels) {
        ASSERT_TRUE(go) << name;
        // Comparing names catches two references swapped with each other, which a null check would
        // let through.
        EXPECT_EQ(go->name, name);
        EXPECT_EQ(go->transform()->parent(), Find("Canvas")->transform()) << name;
    }
    EXPECT_TRUE(m->panelPropGuide && m->panelTiShi && m->panelLottery);
    EXPECT_EQ(m->awardEndNumber, 0);
    for (const std::string& e : errors()) ADD_FAILURE() << e;
}

TEST_F(UIManagerTest, TheOpeningPanelFollowsPanelState) {
    struct Case {
        int panelState;
        const char* shown;
    } cases[] = {{0, "PanelMain"}, {2, "PanelGarage"}, {1, "PanelLoading"}, {3, "PanelLoading"}, {-1, "PanelLoading"}};
    // 0 opens the menu and 2 the garage, while the other values tried, -1 and 3 among them, fall
    // to the loading panel. The inner loop also checks that the remaining panels stay closed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panelState);
        OpenRace(0, c.panelState);
        for (const char* panel : {"PanelMain", "PanelGarage", "PanelLoading", "PanelGame", "PanelReady"})
            EXPECT_EQ(Active(std::string("Canvas/") + panel), std::string(panel) == c.shown) << panel;
    }
}

TEST_F(UIManagerTest, OpeningLoadsTheLanguageOfTheProfile) {
    // The choice is stored before the scene opens because the manager loads the language at that
    // point. The second half switches back to show that a new opening replaces the texts.
    UseLanguage(Language::CHINESE);
    OpenRace(0);
    EXPECT_EQ(Script::Localization::I18N::language(), "ChineseSimplified");
    Step();
    EXPECT_EQ(TextAt("Canvas/PanelLoading/PiPei/TxtJinJi/Title"), "晋级赛");
    UseLanguage(Language::ENGLISH);
    OpenRace(0);
    Step();
    EXPECT_EQ(TextAt("Canvas/PanelLoading/PiPei/TxtJinJi/Title"), "Qualifier");
}

TEST_F(UIManagerTest, TheOutcomeSwapsTheControlsForItsPanel) {
    for (EventTypeGame outcome : {EventTypeGame::ShowPanelSucceed, EventTypeGame::ShowPanelFailed}) {
        // The race is opened again for each outcome, since the first one has already closed the
        // controls and shown its panel.
        OpenRace(0);
        ASSERT_TRUE(ReachRace());
        ASSERT_TRUE(Active("Canvas/PanelGame"));
        EventCenter::Broadcast(outcome);
        const bool won = outcome == EventTypeGame::ShowPanelSucceed;
        EXPECT_FALSE(Active("Canvas/PanelGame"));
        EXPECT_EQ(Active("Canvas/PanelSucceed"), won);
        EXPECT_EQ(Active("Canvas/PanelFailed"), !won);
    }
}

TEST_F(UIManagerTest, TheBonusEndPanelWaitsForTheThirdCar) {
    OpenRace(0);
    ASSERT_TRUE(ReachRace());
    // Events 1 and 2 only raise the counter and leave the controls up. The third swaps them for
    // the end panel, and a fourth still counts but changes nothing on screen.
    for (int n = 1; n <= 4; ++n) {
        EventCenter::Broadcast(EventTypeGame::ShowPanelAwardEnd);
        EXPECT_EQ(ui()->awardEndNumber, n);
        EXPECT_EQ(Active("Canvas/PanelAwardEnd"), n >= 3) << n;
        EXPECT_EQ(Active("Canvas/PanelGame"), n < 3) << n;
    }
}

TEST_F(UIManagerTest, ASceneChangeUnsubscribesTheOldManager) {
    OpenRace(0);
    // The second load replaces the first scene and its manager. If the old one still listened, the
    // broadcast below would reach it too, and the loop at the end fails on whatever error that
    // logged.
    OpenRace(1);
    ASSERT_TRUE(ReachRace());
    EventCenter::Broadcast(EventTypeGame::ShowPanelSucceed);
    EXPECT_TRUE(Active("Canvas/PanelSucceed"));
    for (const std::string& e : errors()) ADD_FAILURE() << e;
}

TEST_F(UIManagerTest, TipsAreShownForOtherPanels) {
    OpenRace(0);
    ui()->ShowPanelTiShi(1);
    EXPECT_TRUE(Active("Canvas/PanelTiShi/TipNoGold"));
    EXPECT_FALSE(Active("Canvas/PanelTiShi/TipNoVideo"));
}

TEST_F(UIManagerTest, TheRacesHomeButtonAsksForTheMenu) {
    OpenRace(0);
    ASSERT_TRUE(ReachRace());
    ASSERT_TRUE(UiDriver::Click("Canvas/PanelGame/BtnHome")) << UiDriver::lastError();
    // OpenRace set panelState to 1, so the 0 comes from the button.
    EXPECT_EQ(dm().panelState, 0);
    // The click only requests scene 0; the steps below carry out the load, and panelState 0 then
    // makes the menu the opening panel.
    EXPECT_EQ(engine().pendingSceneIndex(), 0);
    Step(2);
    EXPECT_TRUE(Active("Canvas/PanelMain"));
}

}  // namespace
