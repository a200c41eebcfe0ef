/*
 * Checks that the SDK services take their behaviour from settings.json and deliver their results
 * through callbacks as frames are stepped. A test writes the file, restarts the engine so that it
 * is read, and asks SdkModule::Get() for the services again. Requests and subscriptions are made
 * before the frames in which their answers are expected.
 */
#include "platform/sdk/SdkModule.h"

#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/MessagingService.h"
#include "platform/sdk/SdkDependencies.h"
#include "platform/sdk/SdkDispatcher.h"
#include "platform/sdk/SocialService.h"
#include "tests/platform/sdk/SdkTestSupport.h"

namespace {

class SdkModuleTest : public SdkTest {};

TEST_F(SdkModuleTest, EachEngineHasItsOwnServicesFromItsSettingsFile) {
    SdkModule& first = SdkModule::Get();
    EXPECT_EQ(&first, engine().GetModule<SdkModule>());
    EXPECT_EQ(first.ads().config().appKeyAndroid, AdNetworkConfig{}.appKeyAndroid);

    WriteConfig("settings.json", R"({"ads": {"appKeyAndroid": "00ff00ff"}})");
    RestartEngine();
    // Asks for the module again, since `first` refers to the one that belonged to the engine
    // before the restart.
    EXPECT_EQ(SdkModule::Get().ads().config().appKeyAndroid, "00ff00ff");
}

TEST_F(SdkModuleTest, DeliversOnTheFrameLoopAndAnswersTheDependencyCheckPerService) {
    WriteConfig("settings.json", R"({"remoteConfig": {"dependencies": "missing"}})");
    RestartEngine();
    SdkModule& sdk = SdkModule::Get();
    std::vector<DependencyStatus> answers;
    for (const char* service : {"remoteConfig", "analytics"})
        sdk.dependencies().CheckAndFixDependenciesAsync(service, [&](DependencyStatus s) { answers.push_back(s); });
    EXPECT_TRUE(answers.empty());
    Step();
    // Answers arrive in the order of the requests. The "missing" setting stands under remoteConfig
    // alone, so analytics still reports Available.
    EXPECT_EQ(answers, (std::vector<DependencyStatus>{DependencyStatus::UnavailableMissing, DependencyStatus::Available}));
    EXPECT_STREQ(DependencyStatusName(answers[0]), "UnavailableMissing");
}

TEST_F(SdkModuleTest, MessagingDeliversOnlyWhatIsConfiguredOncePerLaunch) {
    WriteConfig("settings.json", R"({"messaging": {"token": "tok-123",
        "messages": [{"from": "/topics/news", "data": {"gold": "100"}}]}})");
    RestartEngine();
    MessagingService& messaging = SdkModule::Get().messaging();
    std::vector<std::string> seen;
    // The returned connection has to be kept in a variable: the handler is dropped when its
    // connection is destroyed.
    SdkConnection token = messaging.SubscribeTokenReceived([&](MessagingService*, const TokenReceivedEventArgs& e) { seen.push_back(e.token); });
    SdkConnection message = messaging.SubscribeMessageReceived([&](MessagingService*, const MessageReceivedEventArgs& e) {
        seen.push_back(e.message.from + " " + e.message.data.at(0).first + "=" + e.message.data.at(0).second);
    });
    // Steps more frames than delivery should need, so a notice repeated on a later frame would
    // show up as an extra entry.
    Step(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"tok-123", "/topics/news gold=100"}));

    WriteConfig("settings.json", "{}");  // nothing configured: no notices at all
    RestartEngine();
    seen.clear();
    // The assignment also gives up the connection to the previous engine's service.
    token = SdkModule::Get().messaging().SubscribeTokenReceived(
        [&](MessagingService*, const TokenReceivedEventArgs& e) { seen.push_back(e.token); });
    Step(3);
    EXPECT_TRUE(seen.empty());
}

TEST_F(SdkModuleTest, SocialInitialisesOnALaterFrameAsConfigured) {
    // The completion callback runs in both cases, so it does not tell whether the start succeeded;
    // only IsInitialized does. The notices about the game being shown also arrive either way.
    for (bool succeeds : {true, false}) {
        WriteConfig("settings.json", succeeds ? "{}" : R"({"social": {"initSucceeds": false}})");
        RestartEngine();
        SocialService& social = SdkModule::Get().social();
        bool called = false;
        std::vector<bool> shown;
        social.Init([&] { called = true; }, [&](bool s) { shown.push_back(s); });
        EXPECT_FALSE(social.IsInitialized());
        Step();
        EXPECT_TRUE(called);
        EXPECT_EQ(social.IsInitialized(), succeeds);
        social.SetGameShown(false);
        social.SetGameShown(true);
        Step();
        // Both changes are made before one Step, yet each is reported, in order, and not merged
        // into the last state.
        EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    }
}

}  // namespace
