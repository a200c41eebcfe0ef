/*
 * Checks when advertisements may be requested, what a show reports back, and how the sound is
 * switched off and restored around it. Each test launches with a small JSON configuration, starts
 * the services and then steps time forward while the local network loads, shows and closes. The
 * play count and the new-player mark live in PlayerPrefs, so tests write them between Launch and
 * StartServices. Remote values take two launches, because the first only fetches them for the
 * next.
 */
#include "tests/game/thirdsdk/ThirdSdkTest.h"

#include <chrono>
#include <thread>

#include "core/StaticConfig.h"

namespace {

using ThirdSdk::ThirdSdkAdsController;

class ThirdSdkAdsControllerTest : public ThirdSdkTest {
protected:
    // Launches with the rewarded video loaded and ready.
    void LaunchWithVideo(const std::string& adsExtra = "") {
        // adsExtra is pasted inside the "ads" object after its last member, so it must begin with
        // a comma.
        Launch(R"({"ads": {"latencySeconds": 0.1, "videoSeconds": 1, "interstitialSeconds": 1)" + adsExtra + "}}");
        StartServices();
        // Outlasts the 0.1 s latency, so the video has had time to load.
        StepSeconds(0.2);
        ASSERT_TRUE(ads().IsRewardedVideoAvailability());
    }
    // Returns the outcomes in the order they arrived. The video lasts 1 s: an early close comes at
    // 0.5 s, and stepping goes on to 1.5 s, past the natural end. The callback refers to the local
    // list, so it must not run after this method returns.
    std::vector<AdvertisingReturn> ShowVideo(bool closeEarly = false) {
        std::vector<AdvertisingReturn> outcomes;
        ads().ShowRewardedVideo([&outcomes](AdvertisingReturn r) { outcomes.push_back(r); });
        StepSeconds(0.5);
        if (closeEarly) network().presenter().Close();
        StepSeconds(1.0);
        return outcomes;
    }
};

TEST_F(ThirdSdkAdsControllerTest, PacingByRaceCountAndTimer) {
    struct Case {
        bool newUser;
        int playCount;
        bool timerRanOut;
        bool request;
    };
    const Case cases[] = {
        {true, 5, false, false},   // fresh install, below 6 races and 90 s
        {true, 6, false, true},    // the race at count 6
        {true, 0, true, true},     // 90 s passed first
        {false, 10, false, true},  // 6 + a multiple of 4
        {false, 11, false, false},
        {false, 11, true, true},   // the timer allows it on its own
        {false, 2, false, true},   // -4 mod 4 is 0: the remainder follows the dividend
        {false, 3, false, false},  // -3 mod 4 is -3
    };
    for (const Case& c : cases) {
        Launch("{}");
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt(ThirdSdkAdsController::KeyPlayCount, c.playCount);
        // A missing key stands for a new player and 1 for a known one, which is why nothing is
        // written in the new-player rows.
        if (!c.newUser) PlayerPrefs::SetInt(ThirdSdkAdsController::KeyIsNewUser, 1);
        StartServices();
        EXPECT_EQ(ads()._isNewUser, c.newUser);
        // Ends the timer by hand, so no row has to wait for it.
        if (c.timerRanOut) ads().CountdownExecute();
        SCOPED_TRACE(testing::Message() << "count " << c.playCount << (c.newUser ? " new" : "")
                                        << (c.timerRanOut ? " timer over" : ""));
        EXPECT_EQ(ads().CanLoadInterstitial(), c.request);
        // Passing once ends the new-player state for good.
        EXPECT_EQ(PlayerPrefs::GetInt(ThirdSdkAdsController::KeyIsNewUser), c.newUser && !c.request ? 0 : 1);
        EXPECT_EQ(ads()._isNewUser, c.newUser && !c.request);
    }
}

TEST_F(ThirdSdkAdsControllerTest, RaceStartsRequestTheNetworkOnlyWhenPacingAllows) {
    StartServices();
    // Counts 1 to 5 are each asked about and refused; the sixth race below is the first that a new
    // player passes.
    for (int race = 0; race < 5; ++race) {
        ads().AddPlayCount();
        ads().LoadInterstitial();
    }
    StepSeconds(0.5);
    EXPECT_FALSE(ads().IsInterstitialAvailability()) << "five races of a new player ask for nothing";
    EXPECT_EQ(PlayerPrefs::GetInt(ThirdSdkAdsController::KeyPlayCount), 5);
    ads().AddPlayCount();
    ads().LoadInterstitial();
    StepSeconds(0.5);
    EXPECT_TRUE(ads().IsInterstitialAvailability());
    EXPECT_EQ(PlayerPrefs::GetInt(ThirdSdkAdsController::KeyIsNewUser), 1);

    // Once the timer has run out, every race start asks until one has been shown.
    ads().AddPlayCount();
    // Counts 7 and 8 fail the race rule, with (7 - 6) % 4 = 1 and (8 - 6) % 4 = 2, so only the
    // timer lets them through. The second answer shows that asking does not use up its permission.
    ads().CountdownExecute();
    EXPECT_TRUE(ads().CanLoadInterstitial());
    ads().AddPlayCount();
    EXPECT_TRUE(ads().CanLoadInterstitial());
}

TEST_F(ThirdSdkAdsControllerTest, ARemoteIsLevelOfZeroFallsBackToFour) {
    std::string source = WriteConfig("remote.json", R"({"is_level": 0})");
    Launch(R"({"remoteConfig": {"source": ")" + source + R"(", "latencySeconds": 0}})");
    StartServices();
    StepSeconds(0.2);  // fetched for the next launch
    for (auto [count, request] : {std::pair{10, true}, std::pair{11, false}}) {
        Launch(R"({"remoteConfig": {"source": ")" + source + R"("}})");
        PlayerPrefs::SetInt(ThirdSdkAdsController::KeyIsNewUser, 1);
        PlayerPrefs::SetInt(ThirdSdkAdsController::KeyPlayCount, count);
        StartServices();
        Step();
        // The remote value itself stays 0; only the pacing replaces it, as a remainder by 0 is
        // undefined. With 4 in its place, 10 - 6 = 4 leaves 0 and passes, while 11 - 6 = 5 leaves
        // 1 and is refused.
        ASSERT_EQ(remote().GetIsLevel(), 0);
        EXPECT_EQ(ads().CanLoadInterstitial(), request) << count;
    }
}

TEST_F(ThirdSdkAdsControllerTest, RewardedVideoCallbacksForTheThreeNotificationOrders) {
    using R = AdvertisingReturn;
    struct Case {
        const char* order;
        bool closeEarly;
        std::vector<R> outcomes;
        int rewarded;
    };
    // When the reward arrives after the close, the same callback runs twice, first with CANCEL and
    // then with SUCCEED. Callers therefore cannot take CANCEL as final. This is also the only row
    // that logs the repeat.
    const Case cases[] = {
        {"rewardedThenClosed", false, {R::SUCCEED}, 1},
        {"closedThenRewarded", false, {R::CANCEL, R::SUCCEED}, 1},
        {"closedWithoutReward", false, {R::CANCEL}, 0},
        {"rewardedThenClosed", true, {R::CANCEL}, 0},  // closed before its end
    };
    for (const Case& c : cases) {
        LaunchWithVideo(std::string(R"(, "rewardOrder": ")") + c.order + "\"");
        ClearLogs();
        // Compared as a difference, so rewards counted in earlier rows do not matter.
        int before = PlayerPrefs::GetInt(ThirdSdkAdsController::KeyPlayRewarded);
        EXPECT_EQ(ShowVideo(c.closeEarly), c.outcomes) << c.order;
        EXPECT_EQ(PlayerPrefs::GetInt(ThirdSdkAdsController::KeyPlayRewarded) - before, c.rewarded);
        EXPECT_TRUE(DataManager::Instance().noMute);
        EXPECT_TRUE(LogContains("视频:播放"));
        EXPECT_TRUE(LogContains("视频:打开"));
        EXPECT_TRUE(LogContains("视频:关闭"));
        EXPECT_EQ(LogContains("视频:重新执行"), c.outcomes.size() == 2);
    }
}

TEST_F(ThirdSdkAdsControllerTest, SoundFollowsTheAdvertisementUnlessThePlayerSwitchedItOff) {
    for (bool soundOff : {false, true}) {
        LaunchWithVideo();
        if (soundOff) {
            // The player's choice is held both in the stored setting and in the live flag, so both
            // are set to off.
            PlayerPrefs::SetInt(StaticConfig::Instance().yinXiao, 0);
            DataManager::Instance().noMute = false;
        }
        MusicCounter music;
        // The listener is a local object, so it has to be removed again before the end of this
        // pass destroys it.
        EventCenter::AddListener(EventTypeGame::UpdateMusic, &music, &MusicCounter::UpdateMusic);
        ads().ShowRewardedVideo([](AdvertisingReturn) {});
        EXPECT_FALSE(DataManager::Instance().noMute);
        StepSeconds(1.5);
        EXPECT_EQ(DataManager::Instance().noMute, !soundOff);
        // With the sound on, one update comes from muting and one from restoring; with it off
        // already, the show has nothing to change and sends none.
        EXPECT_EQ(music.count, soundOff ? 0 : 2);
        EventCenter::RemoveListener(EventTypeGame::UpdateMusic, &music, &MusicCounter::UpdateMusic);
    }
}

TEST_F(ThirdSdkAdsControllerTest, AFailedShowGivesTheSoundBackAndCallsNothing) {
    Launch(R"({"ads": {"fill": "never", "latencySeconds": 0.1}})");
    StartServices();
    StepSeconds(0.5);
    bool called = false;
    ads().ShowRewardedVideo([&](AdvertisingReturn) { called = true; });
    // The sound goes off within the call itself, before the show is known to have failed, and
    // comes back one frame later.
    EXPECT_FALSE(DataManager::Instance().noMute);
    Step();
    EXPECT_TRUE(DataManager::Instance().noMute);
    ads().ShowInterstitial([&] { called = true; });
    EXPECT_FALSE(DataManager::Instance().noMute);
    Step();
    EXPECT_TRUE(DataManager::Instance().noMute);
    // Leaves time for a late callback, which must not come either.
    StepSeconds(2);
    EXPECT_FALSE(called);
}

TEST_F(ThirdSdkAdsControllerTest, InterstitialCountsLogsAndContinuesAtItsClose) {
    StartServices();
    Step();  // analytics ready
    // Lets the request through without any race having been counted.
    ads().CountdownExecute();
    ads().LoadInterstitial();
    StepSeconds(0.2);
    ASSERT_TRUE(ads().IsInterstitialAvailability());
    int continued = 0;
    ads().ShowInterstitial([&] { ++continued; });
    // This event is stored at the call and Ad_Is_Play only a frame later, together with the play
    // counter, so attempts and actual shows can be told apart.
    EXPECT_EQ(StoredNames().back(), "Ad_Is_Play_all");
    Step();
    EXPECT_EQ(PlayerPrefs::GetInt(ThirdSdkAdsController::KeyPlayInterstitial), 1);
    EXPECT_EQ(StoredNames().back(), "Ad_Is_Play");
    EXPECT_EQ(continued, 0);
    StepSeconds(1.2);
    EXPECT_EQ(continued, 1);
    EXPECT_TRUE(DataManager::Instance().noMute);
    EXPECT_FALSE(ads()._countdownOver) << "the close restarts the timer";
    // One load serves one show; the next needs a new request.
    EXPECT_FALSE(ads().IsInterstitialAvailability());
}

TEST_F(ThirdSdkAdsControllerTest, StartsTheNetworkWithItsKeyUnitsAndABottomBannerOnShow) {
    StartServices();
    EXPECT_EQ(network().appKey(), ads().AppKeyAndroid);
    EXPECT_EQ(network().units(),
              (std::vector<AdUnit>{AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner}));
    EXPECT_TRUE(LogContains("Ad network (local): application key " + ads().AppKeyAndroid));
    StepSeconds(0.2);
    EXPECT_TRUE(network().bannerVisible()) << "nothing asks to hide the banner when it loads";
    EXPECT_EQ(network().bannerPosition(), BannerPosition::Bottom);
    EXPECT_EQ(network().bannerSize(), BannerSize::Smart);
}

// The pacing timer on its own thread: with a remote timer of 0 s the close of an
// interstitial restarts it and it runs out at once on the timer's thread.
TEST_F(ThirdSdkAdsControllerTest, TheTimerThreadRunsOutAndAllowsTheNextRace) {
    std::string source = WriteConfig("remote.json", R"({"is_time": 0})");
    std::string settings = std::string(R"({"remoteConfig": {"latencySeconds": 0, "source": ")") + source + "\"}, " +
                           kFastAds + "}";
    Launch(settings);
    StartServices();
    StepSeconds(0.2);
    // The first launch has fetched is_time; this one, with the same settings, puts the 0 into
    // effect.
    Launch(settings);
    PlayerPrefs::SetInt(ThirdSdkAdsController::KeyIsNewUser, 1);
    // Count 6 satisfies the race rule, as (6 - 6) % 4 = 0, so the first interstitial can load
    // without help from the timer.
    PlayerPrefs::SetInt(ThirdSdkAdsController::KeyPlayCount, 6);
    StartServices();
    Step();
    ASSERT_EQ(remote().GetIsTime(), 0);
    ads().LoadInterstitial();
    StepSeconds(0.2);
    ads().ShowInterstitial([] {});
    StepSeconds(1.5);
    // The timer's thread does not advance with the stepped frames, so the test waits in real time,
    // polling every millisecond and giving up after 10 s instead of hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!ads()._countdownOver && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(ads()._countdownOver);
    ads().AddPlayCount();  // 7: the race rule alone would refuse
    EXPECT_TRUE(ads().CanLoadInterstitial());
}

}  // namespace
