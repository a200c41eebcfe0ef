/*
 * Loads a scene holding the manager component and watches what it sets going: the start order of
 * the services, pause and quit handling, and the social screens. Start order is read from the log,
 * as each service writes a line when its first answer arrives. Most tests step once after loading,
 * since those answers come with a later frame.
 */
#include "tests/game/thirdsdk/ThirdSdkTest.h"

#include "core/StaticConfig.h"
#include "platform/core/Time.h"
#include "platform/sdk/SocialService.h"
#include "thirdsdk/ThirdSdkManager.h"

namespace {

constexpr const char* kManagerScene = R"({"objects": [{"name": "Sdk", "components": [{"type": "ThirdSdkManager"}]}]})";

class ThirdSdkManagerTest : public ThirdSdkTest {};

TEST_F(ThirdSdkManagerTest, StartsTheServicesInOrderOnce) {
    // Failing answers are chosen for the social and remote config services because those leave a
    // recognisable line in the log.
    Launch(R"({"social": {"initSucceeds": false}, "remoteConfig": {"dependencies": "missing"},
               "messaging": {"token": "secret-token-42", "messages": [{"from": "/topics/all"}]}})");
    std::vector<std::string> lines;  // information and error lines in one sequence
    // The previous sink is returned and put back after the step, as this lambda writes to a local
    // vector.
    Debug::Sink harness = Debug::SetCapture([&](LogLevel, const std::string& line) { lines.push_back(line); });
    LoadSceneJson(kManagerScene);
    EXPECT_TRUE(PlayerPrefs::HasKey(StaticConfig::Key(StaticConfig::Instance().unlockCar, 0))) << "DataManager first";
    EXPECT_TRUE(SdkModule::Get().social().initRequested());
    EXPECT_TRUE(network().initialised());
    Step();
    Debug::SetCapture(std::move(harness));

    // Each service's first answer arrives in the order the services were started.
    std::vector<std::string> expected = {
        "Ad network (local): application key",
        "Failed to Initialize the Social SDK",
        "Could not resolve all remote config dependencies: UnavailableMissing",
        "Received Registration Token",
        "Received a new message from: /topics/all",
    };
    // Matches the expected prefixes as a subsequence: unrelated lines may fall between them, but
    // `at` only moves on when the next one in order turns up.
    size_t at = 0;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("secret-token-42"), std::string::npos) << "a token never reaches the log";
        if (at < expected.size() && line.rfind(expected[at], 0) == 0) ++at;
    }
    EXPECT_EQ(at, expected.size()) << "missing or out of order: " << (at < expected.size() ? expected[at] : "");
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"StartGame"});

    // Another load of a scene that carries the manager creates nothing anew.
    auto* adsBefore = &ads();
    LoadSceneJson(kManagerScene);
    StepSeconds(0.5);
    EXPECT_EQ(&ads(), adsBefore);
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"StartGame"});
}

TEST_F(ThirdSdkManagerTest, SceneZeroStartsEverythingAndAFirstLaunchLogsStartGame) {
    LoadScene(0);
    Step();
    EXPECT_TRUE(network().initialised());
    EXPECT_TRUE(remote()._supportGms);
    EXPECT_EQ(StoredNames().front(), "StartGame");
}

TEST_F(ThirdSdkManagerTest, PauseAndResumeReachTheNetworkAndThePlayTime) {
    LoadSceneJson(kManagerScene);
    Step();
    now += 40;
    engine().SetApplicationPaused(true);
    EXPECT_TRUE(network().paused());
    EXPECT_EQ(PlayerPrefs::GetInt(ThirdSdkEventController::KeyUserPlayTime), 40);
    now += 500;
    engine().SetApplicationPaused(false);
    EXPECT_FALSE(network().paused());
    now += 10;
    // 40 seconds before the pause and 10 after the resume make the 50 expected below; the 500
    // spent paused are not counted.
    StopEngine();  // quitting ends the foreground time too
    RestartEngine();
    EXPECT_EQ(PlayerPrefs::GetInt(ThirdSdkEventController::KeyUserPlayTime), 50);
}

TEST_F(ThirdSdkManagerTest, SocialReportsActivationAndHoldsTheGameUnderItsScreens) {
    LoadSceneJson(kManagerScene);
    Step();
    SocialService& social = SdkModule::Get().social();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(social.activations(), 1);
    // Hiding the game stops game time and showing it starts it again, each seen after one more
    // step.
    social.SetGameShown(false);
    Step();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    social.SetGameShown(true);
    Step();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
