/*
 * Sends named events and player properties to the analytics service and keeps a daily total of
 * foreground seconds. Init waits for the dependency check; once it succeeds, the properties are
 * sent, the time count starts and the start event goes out. Events pass through the two SendEvent
 * forms, which drop them while the service is unavailable. Play time is kept in PlayerPrefs as a
 * counted day, a start second and a running total; a change of day reports the total as a duration
 * bucket and clears it.
 */
#include "thirdsdk/ThirdSdkEventController.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>

#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SdkDependencies.h"
#include "platform/sdk/SdkModule.h"
#include "platform/sdk/WallClock.h"
#include "platform/store/PlayerPrefs.h"
#include "thirdsdk/ThirdSdkAdsController.h"

namespace {

// Plain shortest decimal form of a float: 150 gives "150", 18.5 gives "18.5".
std::string PlainDecimal(float value) {
    // Fixed notation of the shortest form needs at most about 50 characters for a finite float, so
    // the buffer is large enough and the error code is not consulted. to_chars writes no
    // terminator, hence the length taken from the result pointer.
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    return std::string(text, result.ptr);
}

// A random id for this install, drawn apart from the game's seeded random source.
std::string NewUserId() {
    std::random_device device;
    // Two 32-bit draws fill the high and low halves of the id.
    uint64_t id = (static_cast<uint64_t>(device()) << 32) ^ device();
    char text[17];
    // Zero padding keeps the id at 16 hex digits, so 255 would give 00000000000000ff; the 17th
    // byte holds the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(id));
    return text;
}

}  // namespace

void ThirdSdkEventController::Init() {
    SdkModule::Get().dependencies().CheckAndFixDependenciesAsync("analytics", [this](DependencyStatus status) {
        if (status != DependencyStatus::Available) return;
        // Must be set before the calls below, since the properties, a day report from SetTimes and
        // the start event are all dropped while it is false.
        _supportGms = true;
        SyncUserProperty();
        SetTimes();
        Event46();
    });
}

void ThirdSdkEventController::SendEvent(const std::string& eventKey) {
    if (!_supportGms) return;
    SdkModule::Get().analytics().LogEvent(eventKey);
}

void ThirdSdkEventController::SendEvent(const std::string& eventKey, const std::string& parameterKey,
                                        const std::string& parameterValue) {
    if (!_supportGms) return;
    SdkModule::Get().analytics().LogEvent(eventKey, parameterKey, parameterValue);
}

void ThirdSdkEventController::SetUserProperty(const std::string& name, const std::string& value) {
    if (!_supportGms) return;
    SdkModule::Get().analytics().SetUserProperty(name, value);
}

// Sends a snapshot: gold, level, car and counter changes made later reach the properties at the
// next call.
void ThirdSdkEventController::SyncUserProperty() {
    if (!_supportGms) return;
    // One id per install, kept across launches: a fresh 0..999 value each launch would
    // merge strangers and split every player into launches.
    std::string userId = PlayerPrefs::GetString(KeyUserId);
    // An empty stored id is replaced as well as a missing one, and the new id is saved before it
    // is used.
    if (!PlayerPrefs::HasKey(KeyUserId) || userId.empty()) {
        userId = NewUserId();
        PlayerPrefs::SetString(KeyUserId, userId);
    }
    SdkModule::Get().analytics().SetUserId(userId);

    DataManager& data = DataManager::Instance();
    SetUserProperty(KeyUserMoney, PlainDecimal(data.GetGold()));
    SetUserProperty(KeyUserLevel, std::to_string(data.leve));
    std::string owned;
    const StaticConfig& keys = StaticConfig::Instance();
    // Ownership is one stored key per car, and its presence alone counts. Owning cars 1 and 3
    // gives "1,3," with the trailing comma; owning none gives an empty text.
    for (const CarData& car : data.carData)
        if (PlayerPrefs::HasKey(StaticConfig::Key(keys.unlockCar, car.id))) owned += std::to_string(car.id) + ",";
    SetUserProperty(KeyUnlockCarId, owned);
    SetUserProperty(KeyUsingCarId, std::to_string(data.selectedCarID));
    SetUserProperty(KeyUsingCarSpeed, PlainDecimal(data.SelectedCarSpeed(0)));
    SetUserProperty(KeyUsingCarAddSpeed, PlainDecimal(data.SelectedCarAddSpeed(0)));

    ThirdSdk::ThirdSdkAdsController& ads = ThirdSdk::ThirdSdkAdsController::Instance();
    // These three come from the stored counters, so they include earlier launches.
    SetUserProperty(KeyPlayInterstitial, std::to_string(ads.GetPlayInterstitial()));
    SetUserProperty(KeyPlayRewardedVideo, std::to_string(ads.GetPlayRewardVideo()));
    SetUserProperty(KeyUserPlayCount, std::to_string(ads.GetPlayCount()));
}

void ThirdSdkEventController::ReportDayChange() {
    int d = PlayerPrefs::GetInt(KeySystemTime, 0);
    // No day of the month is 0, so 0 can mean that nothing is stored yet. The first run stores
    // today and normally reports nothing.
    if (d == 0) {
        d = GetCurrentDate();
        PlayerPrefs::SetInt(KeySystemTime, d);
    }
    int t = GetCurrentDate();
    // Any difference counts as a new day, including 31 to 1. With 14 stored, today the 15th and
    // 420 seconds played, Event42 gets 420 and sends the 5 to 10 minute bucket; then 15 and a
    // total of 0 are stored.
    if (t != d) {
        // Reported before the total is cleared below, or the finished day would go out as 0
        // seconds.
        Event42(PlayerPrefs::GetInt(KeyUserPlayTime, 0));
        PlayerPrefs::SetInt(KeySystemTime, t);
        PlayerPrefs::SetInt(KeyUserPlayTime, 0);
    }
}

void ThirdSdkEventController::SetTimes() {
    ReportDayChange();
    // Set after the day check, so the new interval is added to the day now being counted.
    PlayerPrefs::SetInt(KeyUserStartPlayTime, GetCurrentSeconds());
    _inForeground = true;
}

void ThirdSdkEventController::CountTimes(bool paused) {
    // With a start at 1000, a pause at 1090 adds 90. A resume at 1500 moves the start, and a pause
    // at 1530 adds 30: the total is 120 and the 410 seconds in the background are left out.
    if (paused) {
        if (!_inForeground) return;  // a second pause adds nothing
        _inForeground = false;
        int now = GetCurrentSeconds();
        int start = PlayerPrefs::GetInt(KeyUserStartPlayTime, 0);
        // A clock set back during play makes now smaller than start; the interval is then skipped,
        // so the total cannot shrink.
        if (now > start) PlayerPrefs::SetInt(KeyUserPlayTime, PlayerPrefs::GetInt(KeyUserPlayTime, 0) + (now - start));
        return;
    }
    // Counting starts with the launch's SetTimes; a resume on a later day reports the
    // day before, as a launch would.
    if (_inForeground || !_supportGms) return;
    // The pause has already added the last interval, so the stored total is complete when the day
    // is reported. An interval that runs past midnight therefore belongs to the day on which it
    // was being counted.
    ReportDayChange();
    PlayerPrefs::SetInt(KeyUserStartPlayTime, GetCurrentSeconds());
    _inForeground = true;
}

int ThirdSdkEventController::GetCurrentDate() { return WallClock::LocalDayOfMonth(); }

// Seconds are taken in UTC while the day is local, so a change of time zone does not distort a
// measured interval.
int ThirdSdkEventController::GetCurrentSeconds() {
    // Nearest integer, halves to the even neighbour (the default rounding mode).
    return static_cast<int>(std::nearbyint(WallClock::UtcNow()));
}

// Events without parameter.
void ThirdSdkEventController::Event7() { SendEvent("首页金币升级车属性"); }
void ThirdSdkEventController::Event8() { SendEvent("首页广告升级车属性"); }
void ThirdSdkEventController::Event9() { SendEvent("点击首页试用新车"); }
void ThirdSdkEventController::Event10() { SendEvent("点击首页试用新车"); }
void ThirdSdkEventController::Event11() { SendEvent("通关后试用新车_试用"); }
void ThirdSdkEventController::Event12() { SendEvent("通关后试用新车_不试用"); }
void ThirdSdkEventController::Event13() { SendEvent("点击抽奖"); }
void ThirdSdkEventController::Event16() { SendEvent("车库看视频得金币"); }
void ThirdSdkEventController::Event17() { SendEvent("车库看视频解锁车辆颜色"); }
void ThirdSdkEventController::Event18() { SendEvent("车库金币升级车属性"); }
void ThirdSdkEventController::Event19() { SendEvent("车库广告升级车属性"); }
void ThirdSdkEventController::Event20() { SendEvent("过关点击3倍金币"); }
void ThirdSdkEventController::Event41() { SendEvent("Ad_Is_Play"); }
void ThirdSdkEventController::Event46() { SendEvent("StartGame"); }
void ThirdSdkEventController::Event47() { SendEvent("NewGarageClick"); }
// Sent when a show is requested; Event41 follows when the network confirms it, so the difference
// between the two is the shows that were not confirmed.
void ThirdSdkEventController::Event55() { SendEvent("Ad_Is_Play_all"); }

// Events with one parameter.
void ThirdSdkEventController::Event21(int level) { SendEvent("闯关数", "关卡ID", std::to_string(level)); }
void ThirdSdkEventController::Event22(int level) { SendEvent("通关数", "关卡ID", std::to_string(level)); }
void ThirdSdkEventController::Event23(int level) { SendEvent("Level_Failed", "level", std::to_string(level)); }
// Event24 to Event27 share one event name and differ in the scenes value, so screens are compared
// within a single event.
void ThirdSdkEventController::Event24() { SendEvent("Interface", "scenes", "Main"); }
void ThirdSdkEventController::Event25() { SendEvent("Interface", "scenes", "Play"); }
void ThirdSdkEventController::Event26() { SendEvent("Interface", "scenes", "Garage"); }
void ThirdSdkEventController::Event27() { SendEvent("Interface", "scenes", "Finish"); }
void ThirdSdkEventController::Event28(int carId) { SendEvent("CarUnlock", "CarId", std::to_string(carId)); }
void ThirdSdkEventController::Event45(int carId) { SendEvent("LevelUpFinish", "CarId", std::to_string(carId)); }
void ThirdSdkEventController::Event50(int level) { SendEvent("Level_Crash", "level", std::to_string(level)); }
void ThirdSdkEventController::Event51(int level) { SendEvent("UseProp_0", "level", std::to_string(level)); }
void ThirdSdkEventController::Event52(int level) { SendEvent("UseProp_1", "level", std::to_string(level)); }

// Rewarded-video offers: a click when the offer is tapped, a finish on SUCCEED.
void ThirdSdkEventController::RewardClick(const char* scenes) { SendEvent("Ad_Reward_Any_Click", "scenes", scenes); }
void ThirdSdkEventController::RewardFinish(const char* scenes) { SendEvent("Ad_Reward_Any_Finish", "scenes", scenes); }
// The click and finish methods of an offer must pass the same scenes text, as that is what ties
// the two events together: Event29 pairs with Event35, Event30 with Event36.
void ThirdSdkEventController::Event29() { RewardClick("DoubleCoin"); }
void ThirdSdkEventController::Event35() { RewardFinish("DoubleCoin"); }
void ThirdSdkEventController::Event30() { RewardClick("TryNewCar"); }
void ThirdSdkEventController::Event36() { RewardFinish("TryNewCar"); }
void ThirdSdkEventController::Event31() { RewardClick("GarageCoin"); }
void ThirdSdkEventController::Event37() { RewardFinish("GarageCoin"); }
void ThirdSdkEventController::Event32() { RewardClick("GarageColour"); }
void ThirdSdkEventController::Event38() { RewardFinish("GarageColour"); }
void ThirdSdkEventController::Event33() { RewardClick("MainTryNewCar"); }
void ThirdSdkEventController::Event39() { RewardFinish("MainTryNewCar"); }
void ThirdSdkEventController::Event34() { RewardClick("Lottery"); }
void ThirdSdkEventController::Event40() { RewardFinish("Lottery"); }
void ThirdSdkEventController::Event43() { RewardClick("FinishTryNewCar"); }
void ThirdSdkEventController::Event44() { RewardFinish("FinishTryNewCar"); }
void ThirdSdkEventController::Event48() { RewardClick("LevelUp"); }
void ThirdSdkEventController::Event49() { RewardFinish("LevelUp"); }
void ThirdSdkEventController::Event53() { RewardClick("GetProp"); }
void ThirdSdkEventController::Event54() { RewardFinish("GetProp"); }

// Play time of the counted day, in buckets.
void ThirdSdkEventController::Event42(int seconds) {
    // Upper bounds are inclusive: 0 and 60 fall in the first bucket, 61 in the second, 1800 in the
    // 20 to 30 minute one and 1801 in the last. A negative total sends nothing.
    if (seconds < 0) return;
    if (seconds <= 60)
        SendEvent("Duration_1_Min");
    else if (seconds <= 300)
        SendEvent("Duration_1_5_Min");
    else if (seconds <= 600)
        SendEvent("Duration_5_10_Min");
    else if (seconds <= 1200)
        SendEvent("Duration_10_20_Min");
    else if (seconds <= 1800)
        SendEvent("Duration_20_30_Min");
    else
        SendEvent("Duration_30+_Min");
}
