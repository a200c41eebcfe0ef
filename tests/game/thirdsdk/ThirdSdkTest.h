#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/EventCenter.h"
#include "core/SingletonResets.h"
#include "data/DataManager.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SdkModule.h"
#include "platform/sdk/WallClock.h"
#include "platform/store/PlayerPrefs.h"
#include "tests/support/EngineTest.h"
#include "thirdsdk/ThirdSdkAdsController.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "thirdsdk/ThirdSdkMessagingController.h"
#include "thirdsdk/ThirdSdkRemoteConfig.h"
#include "thirdsdk/ThirdSdkSocialController.h"

// A fresh engine and fresh services for every test; Launch() plays the next launch of
// the game on the same user folder, with a settings file of the test's choice. The wall
// clock is the test's.
class ThirdSdkTest : public EngineTest {
protected:
    // Short loads and videos so a test runs through several in a few seconds of game time.
    static constexpr const char* kFastAds =
        R"("ads": {"latencySeconds": 0.1, "videoSeconds": 1, "interstitialSeconds": 1})";

    void SetUp() override {
        EngineTest::SetUp();
        WallClock::SetForTests([this] { return now; });
        Launch(std::string("{") + kFastAds + "}");
    }
    void TearDown() override {
        WallClock::SetForTests(nullptr);
        EngineTest::TearDown();
    }

    static void ResetServices() { SingletonResets::ResetAll(); }

    // The next launch: services gone, settings file written, engine restarted.
    void Launch(const std::string& settingsJson) {
        ResetServices();
        std::filesystem::create_directories(engine().config().configDir);
        std::ofstream(engine().config().configDir + "/settings.json", std::ios::trunc) << settingsJson;
        RestartEngine();
    }
    std::string WriteConfig(const std::string& name, const std::string& text) {
        std::string path = engine().config().configDir + "/" + name;
        std::ofstream(path, std::ios::trunc) << text;
        return path;
    }

    // The services in the start-up order, as ThirdSdkManager creates them.
    void StartServices() {
        DataManager::Instance();
        ThirdSdkSocialController::Instance();
        ThirdSdk::ThirdSdkAdsController::Instance();
        ThirdSdk::ThirdSdkRemoteConfig::Instance();
        ThirdSdkEventController::Instance();
        ThirdSdkMessagingController::Instance();
    }

    ThirdSdk::ThirdSdkAdsController& ads() { return ThirdSdk::ThirdSdkAdsController::Instance(); }
    ThirdSdk::ThirdSdkRemoteConfig& remote() { return ThirdSdk::ThirdSdkRemoteConfig::Instance(); }
    ThirdSdkEventController& events() { return ThirdSdkEventController::Instance(); }
    AdNetwork& network() { return SdkModule::Get().ads(); }
    std::vector<AnalyticsEvent> Stored() { return SdkModule::Get().analytics().Events(); }
    std::vector<std::string> StoredNames() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : Stored()) names.push_back(e.name);
        return names;
    }

    // Counts broadcasts of UpdateMusic.
    struct MusicCounter {
        int count = 0;
        void UpdateMusic(EventPayload) { ++count; }
    };

    double now = 1'700'000'000;  // 2023-11-14 22:13:20 UTC; the tests' local offset is 0
};
