#pragma once
#include <string>

#include "core/CSingletn.h"

// The game's one door to analytics: one method per named event, so that event names and
// parameters live here alone, the user properties that describe the player, and the
// daily play-time counter. Until the dependency check reports the SDK available every
// call is dropped without a trace.
class ThirdSdkEventController : public CSingletn<ThirdSdkEventController> {
    friend class CSingletn<ThirdSdkEventController>;

public:
    static constexpr const char* KeyUserId = "keyUserId";
    static constexpr const char* KeyUserMoney = "keyUserMoney";
    static constexpr const char* KeyUserLevel = "keyUserLevel";
    static constexpr const char* KeyUnlockCarId = "keyUnlockCarId";
    static constexpr const char* KeyUsingCarId = "keyUsingCarId";
    static constexpr const char* KeyUsingCarSpeed = "keyUsingCarSpeed";
    static constexpr const char* KeyUsingCarAddSpeed = "keyUsingCarAddSpeed";
    static constexpr const char* KeyPlayInterstitial = "keyPlayInterstitial";
    static constexpr const char* KeyPlayRewardedVideo = "keyPlayRewardedVideo";
    static constexpr const char* KeyUserPlayCount = "keyUserPlayCount";
    static constexpr const char* KeySystemTime = "KeySystemTime";              // day of the month being counted
    static constexpr const char* KeyUserStartPlayTime = "KeyUserStartPlayTime";  // seconds since 1970 UTC
    static constexpr const char* KeyUserPlayTime = "KeyUserPlayTime";          // seconds played that day

    bool _supportGms = false;

    void SendEvent(const std::string& eventKey);
    void SendEvent(const std::string& eventKey, const std::string& parameterKey, const std::string& parameterValue);

    void SyncUserProperty();
    // Once per launch: reports the day before when the day changed, starts the count.
    void SetTimes();
    // On every pause and resume of the application: only foreground time is counted,
    // the interval is added on pause and the start moves on resume.
    void CountTimes(bool paused);
    int GetCurrentDate();
    int GetCurrentSeconds();

    void Event7();
    void Event8();
    void Event9();
    void Event10();
    void Event11();
    void Event12();
    void Event13();
    void Event16();
    void Event17();
    void Event18();
    void Event19();
    void Event20();
    void Event21(int level);
    void Event22(int level);
    void Event23(int level);
    void Event24();
    void Event25();
    void Event26();
    void Event27();
    void Event28(int carId);
    void Event29();
    void Event30();
    void Event31();
    void Event32();
    void Event33();
    void Event34();
    void Event35();
    void Event36();
    void Event37();
    void Event38();
    void Event39();
    void Event40();
    void Event41();
    void Event42(int seconds);
    void Event43();
    void Event44();
    void Event45(int carId);
    void Event46();
    void Event47();
    void Event48();
    void Event49();
    void Event50(int level);
    void Event51(int level);
    void Event52(int level);
    void Event53();
    void Event54();
    void Event55();

protected:
    void Init() override;

private:
    ThirdSdkEventController() = default;
    void SetUserProperty(const std::string& name, const std::string& value);
    // Steps 1 and 2 of SetTimes: a new day reports the stored total and starts again.
    void ReportDayChange();
    void RewardClick(const char* scenes);
    void RewardFinish(const char* scenes);

    bool _inForeground = false;  // a count runs from KeyUserStartPlayTime
};
