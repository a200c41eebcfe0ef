/*
 * Helpers that drive whole races and the screens after them for the result tests. Launch resets
 * the services, writes the ad settings, restarts the engine and adds a log of loaded scenes;
 * OpenRace then steps through the countdown, Finish ranks the racers, and Tap and EndVideo act on
 * the panels that follow. SceneAsked combines the engine's pending request with that log, which
 * Tap clears in part so that the answer belongs to the latest tap.
 */
#include "tests/game/ui/results/ResultsTest.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Scene.h"

#include "core/StaticConfig.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "thirdsdk/ThirdSdkMessagingController.h"
#include "thirdsdk/ThirdSdkRemoteConfig.h"
#include "thirdsdk/ThirdSdkSocialController.h"

// These instances and the event dictionary are static, so without the reset their state and
// listeners would carry over into the next launch.
void ResultsTest::ResetServices() {
    ThirdSdk::ThirdSdkAdsController::ResetInstanceForTests();
    ThirdSdk::ThirdSdkRemoteConfig::ResetInstanceForTests();
    ThirdSdkEventController::ResetInstanceForTests();
    ThirdSdkSocialController::ResetInstanceForTests();
    ThirdSdkMessagingController::ResetInstanceForTests();
    DataManager::ResetInstanceForTests();
    EventCenter::m_EventDict.clear();
}

namespace {
// Remembers the scenes loaded, so a test can ask what a tap led to after the frame ended.
class SceneLog final : public EngineModule {
public:
    std::vector<int> loaded, all;  // since the last tap, and since the launch
    void OnSceneLoaded(Scene& scene) override {
        loaded.push_back(scene.buildIndex());
        all.push_back(scene.buildIndex());
    }
};
}  // namespace

std::vector<int> ResultsTest::ScenesLoaded() {
    auto* log = engine().GetModule<SceneLog>();
    return log ? log->all : std::vector<int>{};
}

int ResultsTest::SceneAsked() {
    if (RequestedScene() >= 0) return RequestedScene();
    auto* log = engine().GetModule<SceneLog>();
    return log && !log->loaded.empty() ? log->loaded.back() : -1;
}

void ResultsTest::SetUp() {
    EngineTest::SetUp();
    Launch(kFastAds);
}

void ResultsTest::TearDown() {
    // The engine stops first, so its scene is gone before the services it used are reset.
    StopEngine();
    ResetServices();
    EngineTest::TearDown();
}

void ResultsTest::Launch(const std::string& adsMembers, bool keepProfile) {
    ResetServices();
    std::filesystem::create_directories(engine().config().configDir);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // restart.
    std::ofstream(engine().config().configDir + "/settings.json", std::ios::trunc) << "{\"ads\": {" << adsMembers << "}}";
    RestartEngine();
    // Added after the restart and before any race is opened, so the log starts empty for each
    // launch.
    engine().AddModule(std::make_unique<SceneLog>());
    if (!keepProfile) PlayerPrefs::DeleteAll();
    // The power-up guides are done, so no race waits for them.
    const StaticConfig& keys = StaticConfig::Instance();
    PlayerPrefs::SetInt(keys.guidePropHuDun, 1);
    PlayerPrefs::SetInt(keys.guidePropChongFeng, 1);
}

void ResultsTest::OpenRace(int leve) {
    dm().leve = leve;
    // Odd races are finals: 3 is a final, 2 a qualifier.
    dm().jueSai = leve % 2 == 1;
    dm().panelState = 1;
    LoadScene(0);
    GameControl* gc = control();
    ASSERT_NE(gc, nullptr);
    // Gives the countdown at most 1200 steps, so a race that never starts fails instead of
    // hanging.
    for (int i = 0; i < 60 * 20 && !gc->gameGo; ++i) Step();
    ASSERT_TRUE(gc->gameGo) << "the countdown never started race " << leve;
}

void ResultsTest::Finish(bool playerWins) {
    GameControl* gc = control();
    // Checked again because a failed ASSERT in OpenRace leaves only OpenRace, and Play still goes
    // on to call this.
    ASSERT_TRUE(gc && gc->gameGo);
    const bool final = gc->leve % 2 == 1;
    if (playerWins) {
        gc->Ranking(gc->playerMessages[0]);
    } else {
        gc->Ranking(gc->playerMessages[1]);
        // A lost qualifier has two rivals ranked ahead of the player, a lost final just one.
        if (!final) gc->Ranking(gc->playerMessages[2]);
    }
    Step();
}

void ResultsTest::Tap(const std::string& path) {
    if (auto* log = engine().GetModule<SceneLog>()) log->loaded.clear();
    ASSERT_TRUE(UiDriver::Click("Canvas/" + path)) << path << ": " << UiDriver::lastError();
}

bool ResultsTest::Shown(const std::string& path) const {
    GameObject* go = Find("Canvas/" + path);
    return go && go->activeInHierarchy();
}

void ResultsTest::EndVideo(bool toEnd) {
    if (!toEnd) {
        StepSeconds(0.3);
        network().presenter().Close();
    }
    for (int i = 0; i < 180 && network().showingFullScreen(); ++i) Step();
    Step(3);  // the outcome arrives on a later frame
}

void ResultsTest::MakeInterstitialReady() {
    ads().CountdownExecute();
    ads().LoadInterstitial();
    for (int i = 0; i < 60 && !ads().IsInterstitialAvailability(); ++i) Step();
    ASSERT_TRUE(ads().IsInterstitialAvailability());
}
