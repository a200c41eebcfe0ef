#pragma once
#include <string>
#include <vector>

#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkModule.h"
#include "platform/store/PlayerPrefs.h"
#include "race/GameControl.h"
#include "tests/support/EngineTest.h"
#include "tests/support/UiDriver.h"
#include "thirdsdk/ThirdSdkAdsController.h"

// The shipped scenes with their real panels and tracks, on a fresh profile: races are
// decided through GameControl::Ranking, buttons are tapped through the UI driver, and the
// local ad network plays short videos and interstitials.
class ResultsTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    DataManager& dm() { return DataManager::Instance(); }
    ThirdSdk::ThirdSdkAdsController& ads() { return ThirdSdk::ThirdSdkAdsController::Instance(); }
    AdNetwork& network() { return SdkModule::Get().ads(); }
    GameControl* control() { return FindComponent<GameControl>("Control"); }

    // Next launch with this "ads" settings object (members without braces), on an empty
    // profile (or the same one with `keepProfile`).
    void Launch(const std::string& adsMembers, bool keepProfile = false);
    // Scene 0 on race `leve`; steps until the countdown has started the race.
    void OpenRace(int leve);
    // Decides the running race: the player first, or last.
    void Finish(bool playerWins);
    // Opens scene 0 on `leve` and decides it.
    void Play(int leve, bool playerWins) {
        OpenRace(leve);
        Finish(playerWins);
    }
    // Steps to the end of the frame's scene request, if any; the new scene is running after.
    void FollowScene() { Step(2); }
    int RequestedScene() { return engine().pendingSceneIndex(); }
    // The scene asked for since the last tap: pending, or already loaded (-1: none).
    int SceneAsked();
    // Build indices of the scenes loaded since the launch, in order.
    std::vector<int> ScenesLoaded();

    // Taps a control by path under "Canvas" ("PanelSucceed/BtnAd"); fails the test when
    // the tap does not reach it.
    void Tap(const std::string& path);
    bool Shown(const std::string& path) const;
    std::string TextOf(const std::string& path) const { return UiDriver::ReadText("Canvas/" + path); }
    // Plays a started video to its end (or closes it early) and delivers the outcome.
    void EndVideo(bool toEnd = true);
    // The next interstitial is loaded and ready.
    void MakeInterstitialReady();
    float StoredGold() { return PlayerPrefs::GetFloat("Gold"); }
    static void ResetServices();

    static constexpr const char* kFastAds = R"("latencySeconds": 0.1, "videoSeconds": 1, "interstitialSeconds": 1)";
};
