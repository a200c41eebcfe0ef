#pragma once
#include <string>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/game/thirdsdk/ThirdSdkTest.h"
#include "tests/support/UiDriver.h"
#include "thirdsdk/ThirdSdkAdsController.h"
#include "thirdsdk/ThirdSdkEventController.h"

// The menus as the game ships them: the home screen, garage and lottery templates on a
// canvas with the panel manager, the two showrooms, and fresh services on a profile the
// test prepares first. Videos are short and always filled.
class MenuTest : public ThirdSdkTest {
protected:
    const StaticConfig& keys() const { return StaticConfig::Instance(); }
    DataManager& dm() { return DataManager::Instance(); }
    static std::string Key(const std::string& base, int id) { return StaticConfig::Key(base, id); }

    // Owns car `id` with the given levels and colours, as the store would after play.
    void Own(int id, int speed = 0, int addSpeed = 0, int unlockedColours = 0, int colour = 0) {
        PlayerPrefs::SetInt(Key(keys().unlockCar, id), 1);
        PlayerPrefs::SetInt(Key(keys().unlockCarSpeed, id), speed);
        PlayerPrefs::SetInt(Key(keys().unlockCarAddSpeed, id), addSpeed);
        PlayerPrefs::SetInt(Key(keys().unlockCarColor, id), unlockedColours);
        PlayerPrefs::SetInt(Key(keys().selectedCarColor, id), colour);
    }

    // The scene with the profile as stored now, as a new launch on the same user folder:
    // DataManager and services start afresh on it. `panelState` 0 opens the home screen,
    // 2 the garage.
    void Open(int panelState, float gold = 150) {
        PlayerPrefs::SetFloat(keys().gold, gold);
        Launch(std::string("{") + kFastAds + "}");
        DataManager::Instance().panelState = panelState;
        ThirdSdk::ThirdSdkAdsController::Instance();
        LoadSceneJson(R"({"objects": [
          {"name": "MusicControl", "components": [{"type": "MusicControl"}]},
          {"name": "GarageShowroom", "template": "UI/Showroom/GarageShowroom"},
          {"name": "LotteryShowroom", "template": "UI/Showroom/LotteryShowroom"},
          {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "CanvasScaler", "letterbox": true}, {"type": "UIManager", "panelMain": "Canvas/PanelMain", "panelGarage": "Canvas/PanelGarage",
             "panelLottery": "Canvas/PanelLottery", "panelTiShi": "Canvas/PanelTiShi"}],
           "children": [
            {"name": "PanelMain", "template": "UI/Panels/PanelMain", "active": false},
            {"name": "PanelGarage", "template": "UI/Panels/PanelGarage", "active": false},
            {"name": "PanelLottery", "template": "UI/Panels/PanelLottery", "active": false},
            {"name": "PanelTiShi", "active": false, "components": [{"type": "RectTransform"}, {"type": "PanelTiShi"}],
             "children": [{"name": "Tip0", "active": false}, {"name": "Tip1", "active": false}]}]}
        ]})");
        if (HasFailure())
            for (const std::string& e : errors()) ADD_FAILURE() << e;
        Step(3);
        Canvas::ForceUpdateCanvases();
    }

    bool Active(const std::string& path) const {
        GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) const { return UiDriver::ReadText(path); }
    float Gold() { return dm().GetGold(); }
    int Stored(const std::string& key) const { return PlayerPrefs::GetInt(key, -1); }

    // Waits for the video to load, then plays one through and steps past its end.
    void WaitForVideo() {
        for (int i = 0; i < 60 && !ThirdSdk::ThirdSdkAdsController::Instance().IsRewardedVideoAvailability(); ++i) Step();
        ASSERT_TRUE(ThirdSdk::ThirdSdkAdsController::Instance().IsRewardedVideoAvailability());
    }
    void WatchVideo() { StepSeconds(1.6); }
    bool TipShown(int index) const { return Active("Canvas/PanelTiShi/Tip" + std::to_string(index)); }
};
