#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CSingletn.h"
#include "platform/sdk/OneShotTimer.h"
#include "platform/sdk/SdkConnection.h"
#include "thirdsdk/AdvertisingReturn.h"

struct AdError;
struct AdPlacement;

namespace ThirdSdk {

// The game's only contact with the advertising network: the banner, the pacing of
// interstitials (race count and a timer, both remotely tuned and stricter for a new
// player), interstitials and rewarded videos shown for the panels, and the game's sound
// muted while one is on screen.
//
// Threads: the pacing timer's handler (CountdownExecute) runs on the timer's thread and
// touches only the timer and _countdownOver; everything else is main-thread only.
class ThirdSdkAdsController : public CSingletn<ThirdSdkAdsController> {
    friend class CSingletn<ThirdSdkAdsController>;

public:
    static constexpr const char* KeyPlayCount = "KeyPlayCount";
    static constexpr const char* KeyPlayInterstitial = "KeyPlayInterstitial";
    static constexpr const char* KeyPlayRewarded = "KeyPlayRewarded";
    static constexpr const char* KeyIsNewUser = "keyIsNewUser";
    static constexpr int ToMillisecond = 1000;
    // The advertising account, from the settings file; initialisation passes AppKeyAndroid.
    const std::string AppKeyAndroid;
    const std::string AppKeyIos;

    bool _isNewUser = false;
    int _playCount = 0;
    // The pacing timer ran out since it was last started; written by the timer thread.
    std::atomic<bool> _countdownOver{false};
    // Made by the first StartCountdown and reused.
    static inline std::unique_ptr<OneShotTimer> _timer;
    std::function<void()> _interstitialCallback;
    std::function<void(AdvertisingReturn)> _rewardedVideoCallbackAction;
    bool _rewardUser = false;
    bool _videoAdClose = false;
    bool _createAndHideBanner = false;

    void AddPlayCount();
    void LoadInterstitial();
    bool IsInterstitialAvailability();
    void ShowInterstitial(std::function<void()> callback);
    bool IsRewardedVideoAvailability();
    void ShowRewardedVideo(std::function<void(AdvertisingReturn)> callback);
    void CreateBanner();
    void DestroyBanner();
    void HideBanner();
    void DisplayBanner();
    void SetCreateAndHideBanner(bool hide);
    int GetPlayCount();
    int GetPlayInterstitial();
    int GetPlayRewardVideo();
    void controlSound(bool open);

    void StartCountdown();
    void CountdownExecute();
    bool IfCurrentLevelCanLoadInterstitial();
    bool CanLoadInterstitial();
    void PlayInterstitial();
    void PlayRewardVideo();

    // Network notifications.
    void BannerAdLoadedEvent();
    void BannerAdLoadFailedEvent(const AdError& error);
    void BannerAdClickedEvent();
    void BannerAdScreenPresentedEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdLeftApplicationEvent();
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(const AdError& error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(const AdError& error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClickedEvent(const AdPlacement& placement);
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(const AdPlacement& placement);
    void RewardedVideoAdShowFailedEvent(const AdError& error);

protected:
    void Init() override;

private:
    ThirdSdkAdsController();
    // Only tests drop the controller; the timer goes with it, its thread joined.
    ~ThirdSdkAdsController() override;

    std::vector<SdkConnection> connections_;
};

}  // namespace ThirdSdk
