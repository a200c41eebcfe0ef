// The level list and the settings drawn for real at 540 x 960 in both languages: no text
// runs out of its box, the locked levels show their locks. With LINERACER_SCREENSHOTS set
// to a folder, the pictures are kept there.
#include <gtest/gtest.h>

#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "localization/I18N.h"
#include "platform/core/SystemLocale.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/EngineTest.h"
#include "tests/support/WindowShots.h"

namespace {
const char* kScene = R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [720, 1280]}],
    "children": [{"name": "PanelLevelsList", "template": "UI/Panels/PanelLevelsList", "active": false},
                 {"name": "PanelSetting", "template": "UI/Panels/PanelSetting", "active": false}]}]})";

class MenuListsWindowTest : public EngineTest {};

TEST_F(MenuListsWindowTest, LevelListAndSettingsInBothLanguages) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        RestartEngine();
        WindowShots shots;
        std::string error;
        if (!shots.Attach(engine(), 540, 960, error)) GTEST_SKIP() << "no GL window: " << error;
        const std::string tag = language == 1 ? "zh" : "en";
        PlayerPrefs::SetInt(StaticConfig::Instance().language, language);
        SystemLocale::SetOverride("en_US");
        Script::Localization::I18N::I18NUpdate();
        DataManager::Instance().leve = 14;  // big level 8: 1 to 8 open, 9 locked
        LoadSceneJson(kScene);

        Find("Canvas/PanelLevelsList")->SetActive(true);
        Step(3);
        ASSERT_TRUE(shots.Capture(engine(), "levels_list", tag));
        WindowShots::ExpectTextsFit(Find("Canvas/PanelLevelsList"), tag, 9);
        GameObject* locked = Find("Canvas/PanelLevelsList/Card/Viewport/Content/BtnLevel9/img_Lock");
        ASSERT_NE(locked, nullptr);
        EXPECT_TRUE(locked->activeInHierarchy());
        EXPECT_FALSE(Find("Canvas/PanelLevelsList/Card/Viewport/Content/BtnLevel8/img_Lock")->activeInHierarchy());

        Find("Canvas/PanelLevelsList")->SetActive(false);
        Find("Canvas/PanelSetting")->SetActive(true);
        Step(3);
        ASSERT_TRUE(shots.Capture(engine(), "settings", tag));
        WindowShots::ExpectTextsFit(Find("Canvas/PanelSetting"), tag, 4);
    }
}

}  // namespace
