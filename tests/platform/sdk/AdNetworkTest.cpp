/*
 * Drives a simulated ad network through its load, show and close cycles and compares the
 * notifications it sends, in order, with expected strings. A test builds a network with Make,
 * moves simulated time on with Frames, then reads the shared trace and the network's own state
 * queries. No real time passes, so outcomes depend on how many seconds of frames are run against
 * the latency and durations set in Make. Stale trace text has to be cleared before an exact
 * comparison, since rewarded video, interstitial and banner write to the same string. The last
 * test leaves the network out and checks how its configuration is read from settings.
 */
#include "platform/sdk/AdNetwork.h"

#include <string>

#include "platform/sdk/SdkDispatcher.h"
#include "platform/sdk/Settings.h"
#include "tests/support/EngineTest.h"

namespace {

// A network on its own dispatcher, with every notification written to a trace.
class AdNetworkTest : public EngineTest {
protected:
    // Overwrites the three durations whatever the caller passed, so tests can vary fill, seed and
    // reward order but must time their frames against 0.5, 2 and 1 seconds. May be called
    // repeatedly in one test; each call replaces the network and starts an empty trace.
    void Make(AdNetworkConfig config) {
        config.latencySeconds = 0.5;
        config.videoSeconds = 2;
        config.interstitialSeconds = 1;
        dispatcher.Clear();  // actions of the previous network
        trace.clear();
        network = std::make_unique<AdNetwork>(dispatcher, config);
        AdNetwork& n = *network;
        // The connections of replaced networks stay in the vector until the fixture ends, so a
        // connection must be able to outlive its network.
        connections.push_back(n.onBannerAdLoaded.Subscribe([this] { trace += "banner-loaded "; }));
        connections.push_back(n.onBannerAdLoadFailed.Subscribe([this](AdError) { trace += "banner-failed "; }));
        connections.push_back(n.onInterstitialAdReady.Subscribe([this] { trace += "ready "; }));
        connections.push_back(n.onInterstitialAdLoadFailed.Subscribe([this](AdError) { trace += "load-failed "; }));
        // Interstitial and rewarded video share the words "opened", "closed" and "show-failed", so
        // the trace alone does not tell which kind of ad reported.
        connections.push_back(n.onInterstitialAdOpened.Subscribe([this] { trace += "opened "; }));
        connections.push_back(n.onInterstitialAdShowSucceeded.Subscribe([this] { trace += "show-succeeded "; }));
        connections.push_back(n.onInterstitialAdShowFailed.Subscribe([this](AdError) { trace += "show-failed "; }));
        connections.push_back(n.onInterstitialAdClosed.Subscribe([this] { trace += "closed "; }));
        connections.push_back(n.onRewardedVideoAdOpened.Subscribe([this] { trace += "opened "; }));
        connections.push_back(n.onRewardedVideoAvailabilityChanged.Subscribe(
            [this](bool a) { trace += a ? "available " : "unavailable "; }));
        connections.push_back(n.onRewardedVideoAdStarted.Subscribe([this] { trace += "started "; }));
        connections.push_back(n.onRewardedVideoAdEnded.Subscribe([this] { trace += "ended "; }));
        connections.push_back(n.onRewardedVideoAdRewarded.Subscribe([this](AdPlacement) { trace += "rewarded "; }));
        connections.push_back(n.onRewardedVideoAdClosed.Subscribe([this] { trace += "closed "; }));
        connections.push_back(n.onRewardedVideoAdShowFailed.Subscribe([this](AdError) { trace += "show-failed "; }));
        // Init comes after the subscriptions so that whatever it sets off is already traced.
        n.Init("6c1e9a3f", {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
    }
    // What the sdk module does once per frame.
    void Frames(double seconds, double frame = 0.1) {
        // The small tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1.0,
        // and without it Frames(1.0) would run an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += frame) {
            dispatcher.Advance(frame);
            network->Tick(frame);
        }
    }
    // Makes the rewarded video available and forgets the trace so far.
    void WaitForVideo() {
        // 0.6 seconds is one frame more than the 0.5 second latency. A failed assertion here
        // leaves only this helper, not the calling test.
        Frames(0.6);
        ASSERT_TRUE(network->IsRewardedVideoAvailable());
        trace.clear();
    }

    // Members are destroyed in reverse order: the connections go first, then the network, then the
    // dispatcher it was built on.
    SdkDispatcher dispatcher;
    std::unique_ptr<AdNetwork> network;
    std::string trace;
    std::vector<SdkConnection> connections;
};

TEST_F(AdNetworkTest, InterstitialLoadsAfterTheLatencyByItsFill) {
    struct Case {
        double fill;
        const char* outcome;
        bool ready;
    };
    for (Case c : {Case{1, "ready ", true}, Case{0, "load-failed ", false}}) {
        AdNetworkConfig config;
        config.fillChance = c.fill;
        Make(config);
        Frames(0.6);  // the rewarded video settles first
        trace.clear();
        network->LoadInterstitial();
        // 0.4 seconds stays short of the 0.5 second latency; the 0.2 that follow take the total to
        // 0.6, past it.
        Frames(0.4);
        EXPECT_EQ(trace, "") << "nothing before the latency";
        Frames(0.2);
        EXPECT_EQ(trace, c.outcome);
        EXPECT_EQ(network->IsInterstitialReady(), c.ready);
    }
}

TEST_F(AdNetworkTest, FillAtAFractionFillsThatShareOfLoads) {
    auto count = [](const std::string& text, const std::string& word) {
        int n = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
        return n;
    };
    // 2,000 seeded draws per chance; the bounds lie four and a half standard deviations out.
    struct Case {
        double fill;
        int least, most;
    };
    // For 0.25 the mean is 500 and the deviation about 19.4, giving 500 ± 87; for 0.8 they are
    // 1600 and about 17.9, giving 1600 ± 80.
    for (Case c : {Case{0.25, 413, 587}, Case{0.8, 1520, 1680}}) {
        int loaded = 0;
        for (uint64_t seed = 1; seed <= 10; ++seed) {
            AdNetworkConfig config;
            config.fillChance = c.fill;
            config.seed = seed;
            Make(config);
            trace.clear();
            for (int i = 0; i < 200; ++i) {
                network->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
                // Runs past the latency so that each load has reported before the next one starts.
                Frames(0.6);
            }
            const int ok = count(trace, "banner-loaded "), failed = count(trace, "banner-failed ");
            EXPECT_EQ(ok + failed, 200) << "every load reports once";
            loaded += ok;
        }
        EXPECT_GE(loaded, c.least) << "fill " << c.fill;
        EXPECT_LE(loaded, c.most) << "fill " << c.fill;
    }
}

TEST_F(AdNetworkTest, InterstitialShowsThenClosesAndMustBeLoadedAgain) {
    Make({});
    network->ShowInterstitial();
    // One frame is also too short for the rewarded video to load, so its "available" cannot slip
    // into the exact comparison.
    Frames(0.1);
    EXPECT_EQ(trace, "show-failed ");
    network->LoadInterstitial();
    Frames(0.6);
    trace.clear();
    network->ShowInterstitial();
    // Readiness ends with the show call itself, before any frame has run.
    EXPECT_FALSE(network->IsInterstitialReady());
    // Half of the one second interstitial: opened but not yet closed. The next second carries it
    // past its end.
    Frames(0.5);
    EXPECT_EQ(trace, "opened show-succeeded ");
    Frames(1.0);
    EXPECT_EQ(trace, "opened show-succeeded closed ");
}

TEST_F(AdNetworkTest, RewardedVideoReportsInTheConfiguredOrder) {
    struct Case {
        RewardOrder order;
        bool closedEarly;
        const char* trace;
    };
    const Case cases[] = {
        {RewardOrder::RewardedThenClosed, false, "opened unavailable started ended rewarded closed "},
        {RewardOrder::ClosedThenRewarded, false, "opened unavailable started ended closed rewarded "},
        {RewardOrder::ClosedWithoutReward, false, "opened unavailable started ended closed "},
        {RewardOrder::RewardedThenClosed, true, "opened unavailable started closed "},
    };
    for (const Case& c : cases) {
        AdNetworkConfig config;
        config.rewardOrder = c.order;
        Make(config);
        WaitForVideo();
        network->ShowRewardedVideo();
        Frames(0.5);
        // Closed after 0.5 of the 2 seconds, the video neither ends nor rewards, even though the
        // configured order would reward.
        if (c.closedEarly) network->presenter().Close();
        Frames(2.0);
        // Then the network loads the next video by itself.
        Frames(0.6);
        EXPECT_EQ(trace, std::string(c.trace) + "available ");
        EXPECT_TRUE(network->IsRewardedVideoAvailable());
    }
}

TEST_F(AdNetworkTest, PausedApplicationHoldsTheVideo) {
    Make({});
    WaitForVideo();
    network->ShowRewardedVideo();
    Frames(1.0);
    network->OnApplicationPause(true);
    // One second of video is left, so ten seconds of frames would finish it if the pause did not
    // hold it. After resuming, 1.5 seconds are enough.
    Frames(10.0);
    EXPECT_EQ(trace.find("closed"), std::string::npos);
    network->OnApplicationPause(false);
    Frames(1.5);
    EXPECT_NE(trace.find("rewarded closed"), std::string::npos);
}

TEST_F(AdNetworkTest, NeverFillMeansNoVideoAndAFailedShow) {
    AdNetworkConfig config;
    config.fillChance = 0;
    Make(config);
    // Ten times the latency. The trace is not cleared afterwards, so the exact match below also
    // shows that an unfilled video load adds nothing to it.
    Frames(5);
    EXPECT_FALSE(network->IsRewardedVideoAvailable());
    network->ShowRewardedVideo();
    Frames(0.1);
    EXPECT_EQ(trace, "show-failed ");
}

TEST_F(AdNetworkTest, BannerLoadsAtTheBottomAndADestroyVoidsAPendingLoad) {
    Make({});
    Frames(0.6);
    trace.clear();
    network->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    Frames(0.6);
    EXPECT_EQ(trace, "banner-loaded ");
    network->DisplayBanner();
    EXPECT_TRUE(network->bannerVisible());
    EXPECT_EQ(network->bannerPosition(), BannerPosition::Bottom);
    network->DestroyBanner();
    EXPECT_FALSE(network->bannerVisible());
    network->LoadBanner(BannerSize::Smart, BannerPosition::Bottom);
    // Destroyed before any frame runs, the load is still pending; after twice the latency the
    // trace has gained neither a loaded nor a failed entry.
    network->DestroyBanner();
    Frames(1);
    EXPECT_EQ(trace, "banner-loaded ");
    network->DisplayBanner();
    EXPECT_FALSE(network->bannerVisible()) << "no banner to display";
}

TEST_F(AdNetworkTest, SettingsChooseTheBehaviourAndBadValuesKeepTheDefaults) {
    AdNetworkConfig good = AdNetworkConfig::FromSettings(Settings::Parse(
        R"({"ads": {"appKeyAndroid": "0123abcd", "fill": 0.25, "latencySeconds": 3,
                    "videoSeconds": 30, "rewardOrder": "closedThenRewarded"}})"));
    EXPECT_EQ(good.appKeyAndroid, "0123abcd");
    EXPECT_EQ(good.appKeyIos, AdNetworkConfig{}.appKeyIos);
    EXPECT_DOUBLE_EQ(good.fillChance, 0.25);
    EXPECT_DOUBLE_EQ(good.latencySeconds, 3);
    EXPECT_DOUBLE_EQ(good.videoSeconds, 30);
    EXPECT_EQ(good.rewardOrder, RewardOrder::ClosedThenRewarded);
    // Leaving out a key, as with the iOS one here, is no error. The empty list also means the five
    // errors counted below come from the second parse.
    EXPECT_TRUE(errors().empty());

    AdNetworkConfig bad = AdNetworkConfig::FromSettings(Settings::Parse(
        R"({"ads": {"appKeyAndroid": "0123ABCD", "appKeyIos": "12345", "fill": 2,
                    "latencySeconds": -1, "rewardOrder": "sometimes"}})"));
    AdNetworkConfig defaults;
    EXPECT_EQ(bad.appKeyAndroid, defaults.appKeyAndroid);
    EXPECT_EQ(bad.appKeyIos, defaults.appKeyIos);
    EXPECT_DOUBLE_EQ(bad.fillChance, defaults.fillChance);
    EXPECT_DOUBLE_EQ(bad.latencySeconds, defaults.latencySeconds);
    EXPECT_EQ(bad.rewardOrder, defaults.rewardOrder);
    // One error for each rejected value: two app keys, a fill above 1, a negative latency and an
    // unknown reward order.
    EXPECT_EQ(errors().size(), 5u);
}

}  // namespace
