// The level list: how many buttons, which are locked, and a replay that leaves the stored
// progress alone.
#include <gtest/gtest.h>

#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiDriver.h"
#include "ui/menu/BtnLevel.h"

namespace {
// The panel starts inactive, so the list is first shown by Open, after leve has been set.
const char* kScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [720, 1280]}],
    "children": [{"name": "PanelLevelsList", "template": "UI/Panels/PanelLevelsList", "active": false}]}]})";
const std::string kContent = "Canvas/PanelLevelsList/Card/Viewport/Content";

class LevelsListTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DataManager& dm = DataManager::Instance();
        dm.isSelectLevel = false;
        dm.jiangLiLevel = 0;
        LoadSceneJson(kScene);
    }
    // Switching off before on makes a second Open in one test a real reopening; on a panel already
    // showing, SetActive(true) alone would change nothing.
    void Open(int leve) {
        DataManager::Instance().leve = leve;
        Find("Canvas/PanelLevelsList")->SetActive(false);
        Find("Canvas/PanelLevelsList")->SetActive(true);
        Step();
    }
    Transform* Content() { return Find(kContent)->transform(); }
    // i counts from 0 in sibling order and must be below childCount(); the level on that button is
    // i + 1.
    std::string Button(int i) { return kContent + "/" + Content()->GetChild(i)->gameObject()->name; }
    // True where a button's lock is on, in sibling order. activeSelf reads the lock's own switch,
    // whatever the state of its parents.
    std::vector<bool> Locks() {
        std::vector<bool> locks;
        for (int i = 0; i < Content()->childCount(); ++i)
            locks.push_back(Content()->GetChild(i)->Find("img_Lock")->gameObject()->activeSelf());
        return locks;
    }
};

TEST_F(LevelsListTest, FullRowsOfThreeWithTheLevelsBeyondTheCurrentLocked) {
    struct Case { int leve; std::vector<bool> locks; };
    // The list only grows: each row keeps the buttons of the rows before it.
    const Case cases[] = {
        {0, {false, true, true}},
        {4, {false, false, false}},
        {6, {false, false, false, false, true, true}},
        {0, {false, true, true, true, true, true}},
    };
    // The cases share one scene and depend on their order. leve / 2 + 1 levels are open: 6 opens
    // four and needs a second row, and the closing 0 finds those six buttons still there with only
    // the first open.
    for (const Case& c : cases) {
        Open(c.leve);
        EXPECT_EQ(Locks(), c.locks) << "leve " << c.leve;
        for (int i = 0; i < Content()->childCount(); ++i) {
            EXPECT_EQ(UiDriver::ReadText(Button(i) + "/btn_Level/Text"), std::to_string(i + 1));
            EXPECT_EQ(Content()->GetChild(i)->Find("btn_Level")->gameObject()->GetComponent<BtnLevel>()->intid, i + 1);
        }
    }
}

TEST_F(LevelsListTest, ReplayingALevelKeepsTheStoredProgress) {
    DataManager& dm = DataManager::Instance();
    const StaticConfig& keys = StaticConfig::Instance();
    PlayerPrefs::SetInt(keys.levelInfoKey, 12);
    PlayerPrefs::SetInt(keys.jiangLiLevel, 1);
    dm.jiangLiLevel = 1;
    Open(12);  // big level 7: buttons 1..7 open, 8 and 9 locked
    // Index 5 is level 6, whose first leve is (6 - 1) * 2 = 10; the level left behind is 12 / 2 +
    // 1 = 7.
    ASSERT_TRUE(UiDriver::Click(Button(5) + "/btn_Level")) << UiDriver::lastError();

    EXPECT_TRUE(dm.isSelectLevel);
    EXPECT_EQ(dm.selectLevelBeforeid, 7);
    EXPECT_EQ(dm.leve, 10);
    EXPECT_EQ(dm.jiangLiLevel, 1);
    EXPECT_EQ(dm.panelState, 1);
    // leve in memory is now 10 while the store must still hold 12, or a replay would cost the
    // player progress.
    EXPECT_EQ(PlayerPrefs::GetInt(keys.levelInfoKey), 12);
    EXPECT_EQ(PlayerPrefs::GetInt(keys.jiangLiLevel), 1);
}

TEST_F(LevelsListTest, ALockedLevelStartsNothing) {
    DataManager& dm = DataManager::Instance();
    Open(6);  // big level 4: 5 and 6 locked
    // A finger lands on the lock.
    UiDriver::Click(Button(4) + "/btn_Level");
    EXPECT_FALSE(dm.isSelectLevel);
    // Keys, pads and bots reaching the button itself are refused too.
    for (int intid : {5, 0, -3, 121}) {
        // Child 4 is the fifth button, one past the four open levels. Its handler is called
        // directly, so the refusal has to come from OnClickLevel itself and not from the lock
        // lying over the button.
        BtnLevel* button = Content()->GetChild(4)->Find("btn_Level")->gameObject()->GetComponent<BtnLevel>();
        button->intid = intid;
        button->OnClickLevel();
        EXPECT_FALSE(dm.isSelectLevel) << intid;
        EXPECT_EQ(dm.leve, 6) << intid;
    }
}
}  // namespace
