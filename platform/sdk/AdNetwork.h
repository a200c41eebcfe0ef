#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/sdk/AdPresenter.h"
#include "platform/sdk/SdkSignal.h"

class SdkDispatcher;
class Settings;

enum class AdUnit { RewardedVideo, Interstitial, Banner };
enum class BannerSize { Smart, Standard };
enum class BannerPosition { Bottom, Top };

struct AdError {
    int code = 0;
    std::string description;
};

// The reward a rewarded video grants (the network's placement).
struct AdPlacement {
    std::string placementName = "DefaultRewardedVideo";
    std::string rewardName = "Reward";
    int rewardAmount = 1;
};

// How a rewarded video that ran to its end reports: the three orders a real network
// may use.
enum class RewardOrder { RewardedThenClosed, ClosedThenRewarded, ClosedWithoutReward };

// Behaviour of the local network, from the "ads" object of the settings file.
struct AdNetworkConfig {
    std::string appKeyAndroid = "6c1e9a3f";  // 8 lowercase hexadecimal characters
    std::string appKeyIos = "b27d4e05";
    double latencySeconds = 1.0;       // from a load request to its outcome
    double fillChance = 1.0;           // "fill": "always" 1, "never" 0, or a chance
    double videoSeconds = 15.0;        // length of a rewarded video
    double interstitialSeconds = 5.0;  // length of an interstitial
    RewardOrder rewardOrder = RewardOrder::RewardedThenClosed;  // "rewardOrder"
    uint64_t seed = 1;                 // of the fill draws, so runs repeat

    static AdNetworkConfig FromSettings(const Settings& settings);
    static bool IsAppKey(const std::string& key);
};

// A local advertising network: what a developer build of a phone game talks to, and what
// a player of the desktop game meets. Loads succeed after a latency by the configured
// fill; full-screen advertisements are put up by the presenter. Every notification
// arrives on the main thread on a later frame.
class AdNetwork {
public:
    AdNetwork(SdkDispatcher& dispatcher, AdNetworkConfig config);
    ~AdNetwork();

    // Notifications, in the order the advertisement controller subscribes to them.
    SdkSignal<> onBannerAdLoaded;
    SdkSignal<AdError> onBannerAdLoadFailed;
    SdkSignal<> onBannerAdClicked;
    SdkSignal<> onBannerAdScreenPresented;
    SdkSignal<> onBannerAdScreenDismissed;
    SdkSignal<> onBannerAdLeftApplication;
    SdkSignal<> onInterstitialAdReady;
    SdkSignal<AdError> onInterstitialAdLoadFailed;
    SdkSignal<> onInterstitialAdShowSucceeded;
    SdkSignal<AdError> onInterstitialAdShowFailed;
    SdkSignal<> onInterstitialAdClicked;
    SdkSignal<> onInterstitialAdOpened;
    SdkSignal<> onInterstitialAdClosed;
    SdkSignal<> onRewardedVideoAdOpened;
    SdkSignal<AdPlacement> onRewardedVideoAdClicked;
    SdkSignal<> onRewardedVideoAdClosed;
    SdkSignal<bool> onRewardedVideoAvailabilityChanged;
    SdkSignal<> onRewardedVideoAdStarted;
    SdkSignal<> onRewardedVideoAdEnded;
    SdkSignal<AdPlacement> onRewardedVideoAdRewarded;
    SdkSignal<AdError> onRewardedVideoAdShowFailed;

    // Advertisements of a kind can be requested once its unit is initialised; the
    // rewarded video starts loading at once and reloads after every show.
    void Init(const std::string& appKey, const std::vector<AdUnit>& units);
    // Logs one line describing the integration; changes nothing.
    void ValidateIntegration();

    void LoadBanner(BannerSize size, BannerPosition position);
    void DisplayBanner();
    void HideBanner();
    void DestroyBanner();

    void LoadInterstitial();
    bool IsInterstitialReady() const { return interstitialReady_; }
    void ShowInterstitial();

    bool IsRewardedVideoAvailable() const { return rewardedAvailable_; }
    void ShowRewardedVideo();

    void OnApplicationPause(bool paused);

    // Called by the sdk module once per frame.
    void Tick(double unscaledSeconds);
    // A windowed presenter replaces the timed one.
    void SetPresenter(std::unique_ptr<AdPresenter> presenter);
    AdPresenter& presenter() { return *presenter_; }

    const AdNetworkConfig& config() const { return config_; }
    bool initialised() const { return initialised_; }
    const std::string& appKey() const { return appKey_; }
    const std::vector<AdUnit>& units() const { return units_; }
    bool bannerLoaded() const { return bannerLoaded_; }
    bool bannerVisible() const { return bannerVisible_; }
    BannerSize bannerSize() const { return bannerSize_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    bool showingFullScreen() const { return presenter_->showing(); }
    bool paused() const { return paused_; }

private:
    bool HasUnit(AdUnit unit) const;
    bool DrawFill();
    void LoadRewardedVideo();
    void RewardedVideoClosed(bool ranToEnd);

    SdkDispatcher& dispatcher_;
    AdNetworkConfig config_;
    std::unique_ptr<AdPresenter> presenter_;
    std::mt19937_64 rng_;
    std::string appKey_;
    std::vector<AdUnit> units_;
    bool initialised_ = false;
    bool paused_ = false;

    bool bannerLoaded_ = false, bannerVisible_ = false;
    BannerSize bannerSize_ = BannerSize::Smart;
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    uint64_t bannerGeneration_ = 0;  // a destroy or a new load voids a pending load

    bool interstitialLoading_ = false, interstitialReady_ = false;
    bool rewardedLoading_ = false, rewardedAvailable_ = false;
};
