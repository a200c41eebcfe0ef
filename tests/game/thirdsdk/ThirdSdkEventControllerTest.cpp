/*
 * Drives the event controller and reads back what the analytics sink stored and what PlayerPrefs
 * kept. Most tests start the services and step the engine once, because events sent before the
 * dependency check has answered are dropped. The wall clock is the fixture's `now`, moved by hand
 * to play days and foreground spans. Play time flows from that clock through CountTimes() into a
 * saved total, which the first start or resume on another day turns into one duration event before
 * counting again from zero. Stored events outlive a Launch(), so expectations have to allow for
 * earlier ones.
 */
#include "tests/game/thirdsdk/ThirdSdkTest.h"

#include <functional>

#include "core/StaticConfig.h"

namespace {

using C = ThirdSdkEventController;

class ThirdSdkEventControllerTest : public ThirdSdkTest {
protected:
    // Services started and the analytics dependency check answered.
    void Ready() {
        StartServices();
        Step();
        // Fatal assertions need a function returning void, so Ready() cannot hand back a value; a
        // failure here ends Ready() alone.
        ASSERT_TRUE(events()._supportGms);
    }
    int Get(const char* key) { return PlayerPrefs::GetInt(key); }
};

// Event42 is tested on its own below, since its name depends on the seconds passed in. Some
// methods share a name, as Event9 and Event10 do, and the table pins that too.
TEST_F(ThirdSdkEventControllerTest, EveryEventMethodSendsItsNameAndParameter) {
    struct Case {
        // Called with the controller as its argument, a std::function accepts a pointer to member
        // as well as a lambda, so only methods that need a number have to be wrapped.
        std::function<void(C&)> call;
        const char* name;
        const char* parameter;  // null: none
        const char* value;
    };
    // Numbers arrive at the sink as decimal text, and zero still counts as a parameter: Event50(0)
    // must store "0", not an event without one.
    const Case cases[] = {
        {&C::Event7, "首页金币升级车属性", nullptr, nullptr},
        {&C::Event8, "首页广告升级车属性", nullptr, nullptr},
        {&C::Event9, "点击首页试用新车", nullptr, nullptr},
        {&C::Event10, "点击首页试用新车", nullptr, nullptr},
        {&C::Event11, "通关后试用新车_试用", nullptr, nullptr},
        {&C::Event12, "通关后试用新车_不试用", nullptr, nullptr},
        {&C::Event13, "点击抽奖", nullptr, nullptr},
        {&C::Event16, "车库看视频得金币", nullptr, nullptr},
        {&C::Event17, "车库看视频解锁车辆颜色", nullptr, nullptr},
        {&C::Event18, "车库金币升级车属性", nullptr, nullptr},
        {&C::Event19, "车库广告升级车属性", nullptr, nullptr},
        {&C::Event20, "过关点击3倍金币", nullptr, nullptr},
        {&C::Event41, "Ad_Is_Play", nullptr, nullptr},
        {&C::Event46, "StartGame", nullptr, nullptr},
        {&C::Event47, "NewGarageClick", nullptr, nullptr},
        {&C::Event55, "Ad_Is_Play_all", nullptr, nullptr},
        {[](C& c) { c.Event21(12); }, "闯关数", "关卡ID", "12"},
        {[](C& c) { c.Event22(13); }, "通关数", "关卡ID", "13"},
        {[](C& c) { c.Event23(7); }, "Level_Failed", "level", "7"},
        {&C::Event24, "Interface", "scenes", "Main"},
        {&C::Event25, "Interface", "scenes", "Play"},
        {&C::Event26, "Interface", "scenes", "Garage"},
        {&C::Event27, "Interface", "scenes", "Finish"},
        {[](C& c) { c.Event28(4); }, "CarUnlock", "CarId", "4"},
        {[](C& c) { c.Event45(19); }, "LevelUpFinish", "CarId", "19"},
        {[](C& c) { c.Event50(0); }, "Level_Crash", "level", "0"},
        {[](C& c) { c.Event51(238); }, "UseProp_0", "level", "238"},
        {[](C& c) { c.Event52(239); }, "UseProp_1", "level", "239"},
        {&C::Event29, "Ad_Reward_Any_Click", "scenes", "DoubleCoin"},
        {&C::Event35, "Ad_Reward_Any_Finish", "scenes", "DoubleCoin"},
        {&C::Event30, "Ad_Reward_Any_Click", "scenes", "TryNewCar"},
        {&C::Event36, "Ad_Reward_Any_Finish", "scenes", "TryNewCar"},
        {&C::Event31, "Ad_Reward_Any_Click", "scenes", "GarageCoin"},
        {&C::Event37, "Ad_Reward_Any_Finish", "scenes", "GarageCoin"},
        {&C::Event32, "Ad_Reward_Any_Click", "scenes", "GarageColour"},
        {&C::Event38, "Ad_Reward_Any_Finish", "scenes", "GarageColour"},
        {&C::Event33, "Ad_Reward_Any_Click", "scenes", "MainTryNewCar"},
        {&C::Event39, "Ad_Reward_Any_Finish", "scenes", "MainTryNewCar"},
        {&C::Event34, "Ad_Reward_Any_Click", "scenes", "Lottery"},
        {&C::Event40, "Ad_Reward_Any_Finish", "scenes", "Lottery"},
        {&C::Event43, "Ad_Reward_Any_Click", "scenes", "FinishTryNewCar"},
        {&C::Event44, "Ad_Reward_Any_Finish", "scenes", "FinishTryNewCar"},
        {&C::Event48, "Ad_Reward_Any_Click", "scenes", "LevelUp"},
        {&C::Event49, "Ad_Reward_Any_Finish", "scenes", "LevelUp"},
        {&C::Event53, "Ad_Reward_Any_Click", "scenes", "GetProp"},
        {&C::Event54, "Ad_Reward_Any_Finish", "scenes", "GetProp"},
    };
    Ready();
    for (const Case& c : cases) {
        // Measured anew for each row, as the store already holds StartGame and the events of the
        // rows before.
        size_t before = Stored().size();
        c.call(events());
        auto stored = Stored();
        ASSERT_EQ(stored.size(), before + 1) << c.name;
        // Refers into the local copy `stored`; Stored() returns a new vector on each call, so a
        // reference into its result would dangle.
        const AnalyticsEvent& e = stored.back();
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.hasParameter, c.parameter != nullptr) << c.name;
        if (c.parameter) {
            EXPECT_EQ(e.parameterName, c.parameter) << c.name;
            EXPECT_EQ(e.parameterValue, c.value) << c.name;
        }
    }
}

// Upper edges belong to the lower bucket: 60 seconds is still Duration_1_Min and 61 opens
// Duration_1_5_Min. The last bucket has no upper edge, and a negative time sends nothing.
TEST_F(ThirdSdkEventControllerTest, PlayTimeBucketsAtTheirEdges) {
    const std::pair<int, const char*> cases[] = {
        {-1, nullptr},
        {0, "Duration_1_Min"},       {60, "Duration_1_Min"},
        {61, "Duration_1_5_Min"},    {300, "Duration_1_5_Min"},
        {301, "Duration_5_10_Min"},  {600, "Duration_5_10_Min"},
        {601, "Duration_10_20_Min"}, {1200, "Duration_10_20_Min"},
        {1201, "Duration_20_30_Min"}, {1800, "Duration_20_30_Min"},
        {1801, "Duration_30+_Min"},  {86400, "Duration_30+_Min"},
    };
    Ready();
    for (auto [seconds, name] : cases) {
        size_t before = Stored().size();
        events().Event42(seconds);
        auto stored = Stored();
        // A null name marks a time that must leave the store as it was.
        if (!name) {
            EXPECT_EQ(stored.size(), before) << seconds;
            continue;
        }
        ASSERT_EQ(stored.size(), before + 1) << seconds;
        EXPECT_EQ(stored.back().name, name) << seconds;
        EXPECT_FALSE(stored.back().hasParameter);
    }
}

// With no day saved there is no earlier play time to report, so no duration event comes before
// StartGame.
TEST_F(ThirdSdkEventControllerTest, AFirstLaunchStartsTheDayAndLogsStartGameOnly) {
    Ready();
    // The saved day is the day of the month, not a count of days; the start time below is in whole
    // epoch seconds.
    EXPECT_EQ(Get(C::KeySystemTime), 14);  // 2023-11-14
    EXPECT_EQ(Get(C::KeyUserStartPlayTime), 1'700'000'000);
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"StartGame"});
}

TEST_F(ThirdSdkEventControllerTest, ALaunchOnALaterDayReportsTheDayBefore) {
    // Both values must be saved before Ready(), because the comparison with today happens while
    // the services start.
    PlayerPrefs::SetInt(C::KeySystemTime, 5);
    PlayerPrefs::SetInt(C::KeyUserPlayTime, 300);
    // The first second of the 6th already counts as a new day against the saved 5th. The 300 saved
    // seconds sit on the upper edge of Duration_1_5_Min, which is sent ahead of StartGame.
    now = 1'699'228'800;  // 2023-11-06 00:00:00 UTC
    Ready();
    EXPECT_EQ(StoredNames(), (std::vector<std::string>{"Duration_1_5_Min", "StartGame"}));
    EXPECT_EQ(Get(C::KeyUserPlayTime), 0);
    EXPECT_EQ(Get(C::KeySystemTime), 6);
}

// CountTimes(true) closes a foreground span and adds it to the saved total; CountTimes(false)
// opens the next one.
TEST_F(ThirdSdkEventControllerTest, OnlyForegroundTimeCounts) {
    Ready();
    now += 100;
    events().CountTimes(true);
    events().CountTimes(true);  // a repeated pause adds nothing
    now += 1000;                // in the background
    events().CountTimes(false);
    now += 30;
    events().CountTimes(true);
    // 100 seconds before the pause plus 30 after the resume; the 1000 in between are left out.
    EXPECT_EQ(Get(C::KeyUserPlayTime), 130);

    // A resume on the next day reports the day before, then counts the new one.
    now += 86400;
    // The clock now stands at 22:32:10 on the 15th, so the 130 seconds saved for the 14th are
    // reported as Duration_1_5_Min and the total restarts.
    events().CountTimes(false);
    EXPECT_EQ(StoredNames().back(), "Duration_1_5_Min");
    EXPECT_EQ(Get(C::KeySystemTime), 15);
    now += 20;
    events().CountTimes(true);
    // Only the new day's 20 seconds remain; a total that was not cleared would read 150.
    EXPECT_EQ(Get(C::KeyUserPlayTime), 20);
}

TEST_F(ThirdSdkEventControllerTest, UserPropertiesDescribeThePlayer) {
    // The instance made here is the one StartServices() finds later. A Launch() in between would
    // reset it and lose the level set below.
    DataManager& data = DataManager::Instance();
    data.UnlockNewCar(4);
    data.leve = 9;
    // These counters are saved under the ads controller's keys, while the event controller reports
    // them under property names of its own.
    PlayerPrefs::SetInt(ThirdSdk::ThirdSdkAdsController::KeyPlayCount, 12);
    PlayerPrefs::SetInt(ThirdSdk::ThirdSdkAdsController::KeyPlayInterstitial, 3);
    PlayerPrefs::SetInt(ThirdSdk::ThirdSdkAdsController::KeyPlayRewarded, 2);
    Ready();
    AnalyticsService& sink = SdkModule::Get().analytics();
    // Each id is followed by a comma, the last one too. Car 0 is listed although only car 4 was
    // unlocked here.
    EXPECT_EQ(sink.UserProperty(C::KeyUnlockCarId), "0,4,");
    EXPECT_EQ(sink.UserProperty(C::KeyUserMoney), "150");
    EXPECT_EQ(sink.UserProperty(C::KeyUserLevel), "9");
    EXPECT_EQ(sink.UserProperty(C::KeyUsingCarId), "0");
    // The speeds come from the car's data, so the test asks only that they are reported.
    EXPECT_FALSE(sink.UserProperty(C::KeyUsingCarSpeed).empty());
    EXPECT_FALSE(sink.UserProperty(C::KeyUsingCarAddSpeed).empty());
    EXPECT_EQ(sink.UserProperty(C::KeyUserPlayCount), "12");
    EXPECT_EQ(sink.UserProperty(C::KeyPlayInterstitial), "3");
    EXPECT_EQ(sink.UserProperty(C::KeyPlayRewardedVideo), "2");
}

TEST_F(ThirdSdkEventControllerTest, TheUserIdIsDrawnOnceAndKept) {
    Ready();
    std::string id = SdkModule::Get().analytics().UserId();
    EXPECT_EQ(id.size(), 16u);
    EXPECT_EQ(PlayerPrefs::GetString(C::KeyUserId), id);
    // Launch() drops the services but keeps the user folder, so the same id can only come from
    // PlayerPrefs.
    Launch(std::string("{") + kFastAds + "}");
    Ready();
    EXPECT_EQ(SdkModule::Get().analytics().UserId(), id);

    // A saved id is taken as it is, even when it lacks the 16 characters of a drawn one.
    PlayerPrefs::SetString(C::KeyUserId, "player-7");
    Launch("{}");
    Ready();
    EXPECT_EQ(SdkModule::Get().analytics().UserId(), "player-7");
}

TEST_F(ThirdSdkEventControllerTest, NothingReachesTheSinkBeforeOrWithoutTheDependencies) {
    StartServices();
    events().Event24();  // before the check: lost
    Step();
    // The early Event24 is not queued for later: once the check passes, StartGame is the only
    // event stored.
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"StartGame"});

    Launch(R"({"analytics": {"dependencies": "updating"}})");
    StartServices();
    // A full second rather than one step, so that the missing events cannot be put down to a check
    // that is merely slow.
    StepSeconds(1);
    events().Event24();
    events().Event42(100);
    EXPECT_FALSE(events()._supportGms);
    EXPECT_EQ(StoredNames(), std::vector<std::string>{"StartGame"}) << "only the first launch's event";
}

}  // namespace
