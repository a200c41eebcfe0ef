/*
 * Drives the on-screen advertisements through the ad network and checks them as a player would
 * meet them: texts, touches, and the order of the reward and close notices. The fixture starts an
 * engine with short known durations, swaps in the UI presenter and records notices in `trace`. A
 * test shows an advertisement, steps simulated time and looks up objects under "LocalAd" or
 * "LocalAdBanner". Those objects appear and vanish while frames run, so a step comes before each
 * such lookup.
 */
#include "platform/sdk/UiAdPresenter.h"

#include <memory>
#include <string>

#include "platform/core/Backends.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkModule.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "tests/platform/sdk/SdkTestSupport.h"
#include "tests/support/UiDriver.h"

namespace {

// The engine's own network with the UI presenter put in, every notification traced.
class UiAdPresenterTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The countdown texts below follow from these lengths, and each 0.5 second wait for
        // loading relies on the latency of 0.2.
        WriteConfig("settings.json", R"({"ads": {"latencySeconds": 0.2, "videoSeconds": 6, "interstitialSeconds": 3}})");
        RestartEngine();
        // A single button gives the tests something to touch beneath an advertisement.
        LoadSceneJson(R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"},
            {"type": "CanvasScaler"}], "children": [{"name": "Play", "components": [{"type": "RectTransform",
            "sizeDelta": [300, 120]}, {"type": "Image"}, {"type": "Button"}]}]}]})");
        ads = &SdkModule::Get().ads();
        // The test engine has no visible window, so the module would leave its timed presenter in
        // place. The network belongs to the restarted engine, so this has to follow the restart.
        ads->SetPresenter(std::make_unique<UiAdPresenter>());
        connections.push_back(ads->onRewardedVideoAdRewarded.Subscribe([this](AdPlacement) { trace += "rewarded "; }));
        // Videos and interstitials write the same word when they close; the trace tells the order
        // of notices, not the kind.
        connections.push_back(ads->onRewardedVideoAdClosed.Subscribe([this] { trace += "closed "; }));
        connections.push_back(ads->onInterstitialAdClosed.Subscribe([this] { trace += "closed "; }));
        connections.push_back(ads->onBannerAdLoaded.Subscribe([this] { trace += "banner-loaded "; }));
        ads->Init("6c1e9a3f", {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
        StepSeconds(0.5);
        ASSERT_TRUE(ads->IsRewardedVideoAvailable());
    }
    // The cast holds only because SetUp installed this type.
    UiAdPresenter& presenter() { return static_cast<UiAdPresenter&>(ads->presenter()); }
    std::string Countdown() const { return UiDriver::ReadText("LocalAd/Timer/Countdown"); }

    AdNetwork* ads = nullptr;
    std::string trace;
    std::vector<SdkConnection> connections;
};

TEST_F(UiAdPresenterTest, RewardedVideoShowsTheGameArtworkCountsDownAndClosesAtItsEndWithTheReward) {
    ads->ShowRewardedVideo();
    Step();
    ASSERT_NE(Find("LocalAd"), nullptr);
    EXPECT_EQ(UiDriver::ReadText("LocalAd/Title"), "LINE RACER");
    auto* car = FindComponent<Image>("LocalAd/Car");
    ASSERT_TRUE(car && car->sprite);
    EXPECT_EQ(car->sprite->path(), "Car2D/car_0");
    EXPECT_EQ(Countdown(), "Reward in 6 s");
    EXPECT_EQ(UiDriver::HitAt("Canvas/Play"), Find("LocalAd/Background")) << "the game below gets no touch";
    EXPECT_FALSE(UiDriver::Click("Canvas/Play"));

    StepSeconds(2.5);
    // The seconds left are rounded up: 6 - 2.5 = 3.5 shows as 4.
    EXPECT_EQ(Countdown(), "Reward in 4 s");
    EXPECT_EQ(trace, "");
    StepSeconds(4);
    // 6.5 seconds have passed, beyond the 6 of the video. The reward is announced before the
    // close.
    EXPECT_EQ(trace, "rewarded closed ");
    EXPECT_FALSE(ads->showingFullScreen());
    // The network is done with the advertisement already, but its objects are looked for only
    // after one more frame.
    Step();
    EXPECT_EQ(Find("LocalAd"), nullptr);
    EXPECT_TRUE(UiDriver::Click("Canvas/Play"));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(UiAdPresenterTest, TheCloseControlEndsTheAdvertisementAndAVideoClosedEarlyEarnsNothing) {
    struct Case {
        bool video;
        const char* countdown;
        const char* trace;
    };
    // After 1.5 seconds the video has 4.5 left, shown as 5, and the interstitial 1.5, shown as 2.
    // An interstitial gives no reward, so its text is the bare number.
    for (Case c : {Case{true, "Reward in 5 s", "closed "}, Case{false, "2", "closed "}}) {
        trace.clear();
        if (c.video) {
            ads->ShowRewardedVideo();
        } else {
            // An interstitial has to be requested each time, while a video is available after Init
            // without a request.
            ads->LoadInterstitial();
            StepSeconds(0.5);
            ASSERT_TRUE(ads->IsInterstitialReady());
            ads->ShowInterstitial();
        }
        StepSeconds(1.5);
        EXPECT_EQ(Countdown(), c.countdown);
        ASSERT_TRUE(UiDriver::Click("LocalAd/Close")) << UiDriver::lastError();
        Step(2);
        // The missing "rewarded" is the point for the video: it was closed before its 6 seconds
        // were over.
        EXPECT_EQ(trace, c.trace);
        EXPECT_FALSE(ads->showingFullScreen());
        EXPECT_EQ(Find("LocalAd"), nullptr);
        StepSeconds(0.5);  // the next video loads
    }
}

TEST_F(UiAdPresenterTest, TimeStandsStillWhilePausedAndASceneChangeKeepsTheAdvertisementUp) {
    ads->ShowRewardedVideo();
    StepSeconds(1.5);
    ads->OnApplicationPause(true);
    // Ten seconds would outlast the whole video, so an unchanged countdown shows that paused time
    // is not counted.
    StepSeconds(10);
    EXPECT_EQ(Countdown(), "Reward in 5 s");
    ads->OnApplicationPause(false);

    LoadSceneJson(R"({"objects": []})");
    // The scene change takes the advertisement's objects with it. The presenter builds them again
    // on the next frame and goes on from the remaining time instead of starting over at 6.
    Step();
    ASSERT_NE(Find("LocalAd/Close"), nullptr) << "put back on the new scene";
    EXPECT_EQ(Countdown(), "Reward in 5 s");
    // About 4.5 seconds were left, so this passes the end and the reward is still earned despite
    // the pause and the new scene.
    StepSeconds(5);
    EXPECT_EQ(trace, "rewarded closed ");
    EXPECT_EQ(presenter().secondsLeft(), 0);
}

TEST_F(UiAdPresenterTest, BannerIsAStripAtTheBottomWhileDisplayed) {
    ads->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    StepSeconds(0.5);
    ASSERT_EQ(trace, "banner-loaded ");
    // Loading alone does not put the banner on screen; it is displayed by a separate call once the
    // loaded notice has come.
    ads->DisplayBanner();
    Step();
    ASSERT_NE(Find("LocalAdBanner/Strip"), nullptr);
    // Screen pixels from the bottom-left: 110 units at the null window's 0.75 pixels a unit.
    EXPECT_NEAR(UiDriver::CenterOf("LocalAdBanner/Strip").y, 110 * 0.75f / 2, 1.0f);
    EXPECT_TRUE(UiDriver::Click("Canvas/Play")) << "the banner does not cover the game";

    LoadSceneJson(R"({"objects": []})");
    Step();
    EXPECT_NE(Find("LocalAdBanner/Strip"), nullptr) << "put back on the new scene";
    // Hiding also has to end the rebuilding on new scenes, so the whole banner root is gone after
    // the next frame.
    ads->HideBanner();
    Step();
    EXPECT_EQ(Find("LocalAdBanner"), nullptr);
}

// A window that is not headless (drawn by the null renderer).
class VisibleWindow final : public WindowBackend {
public:
    bool PollEvents(InputState&, bool&, bool&) override { return true; }
    int width() const override { return 720; }
    int height() const override { return 1280; }
    bool isHeadless() const override { return false; }
};

// Uses the plain fixture because UiAdPresenterTest installs the UI presenter itself, which would
// hide the module's own choice.
TEST_F(SdkTest, TheModuleInstallsTheUiPresenterOnlyInAWindow) {
    AdNetwork& ads = SdkModule::Get().ads();
    Step();
    EXPECT_NE(dynamic_cast<TimedAdPresenter*>(&ads.presenter()), nullptr);
    engine().SetWindow(std::make_unique<VisibleWindow>());
    // The module chooses again while frames run, so a window set after the start is noticed. The
    // presenter object is replaced, so it is fetched from the network anew.
    Step();
    EXPECT_NE(dynamic_cast<UiAdPresenter*>(&ads.presenter()), nullptr);
}

}  // namespace
