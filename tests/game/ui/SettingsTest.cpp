// The settings panel: what it shows at first, what each control stores, and the language
// switch reaching every text at once.
#include <gtest/gtest.h>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "localization/I18N.h"
#include "platform/core/SystemLocale.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Toggle.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiDriver.h"

namespace {
// The level list sits beside the settings panel so that the language test can check a text the
// settings panel does not own. Both panels come from their templates and start active, so one load
// puts every text under test on the canvas.
const char* kScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [720, 1280]}],
    "children": [{"name": "PanelLevelsList", "template": "UI/Panels/PanelLevelsList", "active": true},
                 {"name": "PanelSetting", "template": "UI/Panels/PanelSetting", "active": true}]}]})";
const std::string kPanel = "Canvas/PanelSetting/Card/";

// Counts the broadcasts that reach it and ignores their payload.
struct Counter {
    int count = 0;
    void OnEvent(EventPayload) { ++count; }
};

class SettingsTest : public EngineTest {
protected:
    // The locale override and the I18N update come before the load, so the panels already find the
    // wanted language when they start. The step then runs a frame, so the tests look at controls
    // that have been set up.
    void Open(const std::string& locale = "en_US") {
        SystemLocale::SetOverride(locale);
        Script::Localization::I18N::I18NUpdate();
        LoadSceneJson(kScene);
        Step();
    }
    Toggle* Sound() { return FindComponent<Toggle>(kPanel + "RowSound/Toggle"); }
    Toggle* Vibration() { return FindComponent<Toggle>(kPanel + "RowVibration/Toggle"); }
    Dropdown* Language() { return FindComponent<Dropdown>(kPanel + "RowLanguage/Dropdown"); }
};

TEST_F(SettingsTest, OpeningShowsTheStoredChoicesAndStoresNothing) {
    const StaticConfig& keys = StaticConfig::Instance();
    struct Case { const char* locale; int storedSound, storedLanguage; bool soundOn; int language; };
    const Case cases[] = {
        {"zh_CN", -1, -1, true, 1},   // nothing stored: switches on, the device's language
        {"zh_TW", -1, -1, true, 0},   // Traditional Chinese is not offered
        {"en_US", 0, 1, false, 1},    // stored choices win over the device
    };
    // In the table -1 means that the key is not written at all, while 0 is a real stored value for
    // "off". All preferences are wiped first, or the choices of one case would count as stored in
    // the next.
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        if (c.storedSound >= 0) PlayerPrefs::SetInt(keys.yinXiao, c.storedSound);
        if (c.storedLanguage >= 0) PlayerPrefs::SetInt(keys.language, c.storedLanguage);
        Counter musicUpdates;
        // Listening starts before the scene opens, because the broadcast to catch is one sent
        // while the panel gives its controls their first values.
        EventCenter::AddListener(EventTypeGame::UpdateMusic, &musicUpdates, &Counter::OnEvent);
        Open(c.locale);
        EXPECT_EQ(Sound()->isOn(), c.soundOn) << c.locale;
        EXPECT_TRUE(Vibration()->isOn()) << c.locale;
        EXPECT_EQ(Language()->value(), c.language) << c.locale;
        EXPECT_EQ(musicUpdates.count, 0) << "start-up fired a handler";
        EXPECT_EQ(PlayerPrefs::HasKey(keys.zhenDong), false);
        // The language key may exist only where the case itself wrote it: in the first two cases
        // the dropdown shows a language worked out from the device, and showing it must not store
        // it.
        EXPECT_EQ(PlayerPrefs::HasKey(keys.language), c.storedLanguage >= 0);
        // The counter lives for one pass of the loop, so it has to be taken off the event before
        // it goes out of scope.
        EventCenter::RemoveListener(EventTypeGame::UpdateMusic, &musicUpdates, &Counter::OnEvent);
    }
}

TEST_F(SettingsTest, SwitchesStoreAndApplyAtOnce) {
    const StaticConfig& keys = StaticConfig::Instance();
    DataManager& dm = DataManager::Instance();
    Open();
    ASSERT_TRUE(UiDriver::Click(kPanel + "RowSound/Toggle")) << UiDriver::lastError();
    EXPECT_FALSE(dm.noMute);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(keys.yinXiao, -1), 0);
    ASSERT_TRUE(UiDriver::Click(kPanel + "RowVibration/Toggle"));
    EXPECT_FALSE(dm.zhenDongSwitch);
    EXPECT_EQ(PlayerPrefs::GetInt(keys.zhenDong, -1), 0);
    ASSERT_TRUE(UiDriver::Click(kPanel + "RowVibration/Toggle"));
    EXPECT_TRUE(dm.zhenDongSwitch);
    EXPECT_EQ(PlayerPrefs::GetInt(keys.zhenDong, -1), 1);
}

TEST_F(SettingsTest, ALanguageChangeReachesEveryText) {
    Open();
    EXPECT_EQ(UiDriver::ReadText(kPanel + "Title/Text"), "Settings");
    EXPECT_EQ(UiDriver::ReadText("Canvas/PanelLevelsList/Card/Title/Text"), "Select Level");
    // Option 1 is Chinese, the same index that the zh_CN case expects. The scene is not loaded
    // again, so the texts already on screen have to change by themselves.
    ASSERT_TRUE(UiDriver::SelectOption(kPanel + "RowLanguage/Dropdown", 1)) << UiDriver::lastError();
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt(StaticConfig::Instance().language, -1), 1);
    EXPECT_EQ(UiDriver::ReadText(kPanel + "Title/Text"), "设置");
    EXPECT_EQ(UiDriver::ReadText(kPanel + "RowSound/Label"), "音效");
    EXPECT_EQ(UiDriver::ReadText("Canvas/PanelLevelsList/Card/Title/Text"), "选择关卡");
}
}  // namespace
