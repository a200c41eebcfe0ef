/*
 * Drives banner, interstitial and rewarded-video advertisements through the network and turns its
 * notifications into callbacks for the game. Init subscribes the handlers, starts the network and
 * starts the pacing countdown. An interstitial is loaded when the countdown has run out or the
 * race count allows it; its close restores the sound, restarts the countdown and runs the stored
 * callback. A rewarded video is settled by two flags, reward seen and close seen, because the two
 * notifications can come in either order. Counters and the new-player mark live in PlayerPrefs, so
 * they carry over between launches.
 */
#include "thirdsdk/ThirdSdkAdsController.h"

#include <utility>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/Debug.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkModule.h"
#include "platform/store/PlayerPrefs.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "thirdsdk/ThirdSdkRemoteConfig.h"

namespace ThirdSdk {

namespace {
AdNetwork& Network() { return SdkModule::Get().ads(); }
}  // namespace

ThirdSdkAdsController::ThirdSdkAdsController()
    : AppKeyAndroid(SdkModule::Get().ads().config().appKeyAndroid),
      AppKeyIos(SdkModule::Get().ads().config().appKeyIos) {
    // Loaded here and again in Init, so the member matches the stored count before the first
    // AddPlayCount.
    _playCount = PlayerPrefs::GetInt(KeyPlayCount, 0);
}

// The timer is a static member, so destroying the object would not release it, and its handler
// holds this pointer. Resetting it also makes the next controller's StartCountdown build a timer
// bound to itself.
ThirdSdkAdsController::~ThirdSdkAdsController() {
    if (_timer) {
        _timer->Shutdown();
        _timer.reset();
    }
}

void ThirdSdkAdsController::Init() {
    // A missing key reads as 0 and means a new player; CanLoadInterstitial stores 1 when the first
    // load is let through.
    _isNewUser = PlayerPrefs::GetInt(KeyIsNewUser, 0) == 0;
    _playCount = PlayerPrefs::GetInt(KeyPlayCount, 0);

    AdNetwork& network = Network();
    // Kept with the controller: the handlers leave the network when the controller goes.
    auto keep = [this](SdkConnection c) { connections_.push_back(std::move(c)); };
    keep(network.onBannerAdLoaded.Subscribe([this] { BannerAdLoadedEvent(); }));
    keep(network.onBannerAdLoadFailed.Subscribe([this](AdError e) { BannerAdLoadFailedEvent(e); }));
    keep(network.onBannerAdClicked.Subscribe([this] { BannerAdClickedEvent(); }));
    keep(network.onBannerAdScreenPresented.Subscribe([this] { BannerAdScreenPresentedEvent(); }));
    keep(network.onBannerAdScreenDismissed.Subscribe([this] { BannerAdScreenDismissedEvent(); }));
    keep(network.onBannerAdLeftApplication.Subscribe([this] { BannerAdLeftApplicationEvent(); }));
    keep(network.onInterstitialAdReady.Subscribe([this] { InterstitialAdReadyEvent(); }));
    keep(network.onInterstitialAdLoadFailed.Subscribe([this](AdError e) { InterstitialAdLoadFailedEvent(e); }));
    keep(network.onInterstitialAdShowSucceeded.Subscribe([this] { InterstitialAdShowSucceededEvent(); }));
    keep(network.onInterstitialAdShowFailed.Subscribe([this](AdError e) { InterstitialAdShowFailedEvent(e); }));
    keep(network.onInterstitialAdClicked.Subscribe([this] { InterstitialAdClickedEvent(); }));
    keep(network.onInterstitialAdOpened.Subscribe([this] { InterstitialAdOpenedEvent(); }));
    keep(network.onInterstitialAdClosed.Subscribe([this] { InterstitialAdClosedEvent(); }));
    keep(network.onRewardedVideoAdOpened.Subscribe([this] { RewardedVideoAdOpenedEvent(); }));
    keep(network.onRewardedVideoAdClicked.Subscribe([this](AdPlacement p) { RewardedVideoAdClickedEvent(p); }));
    keep(network.onRewardedVideoAdClosed.Subscribe([this] { RewardedVideoAdClosedEvent(); }));
    keep(network.onRewardedVideoAvailabilityChanged.Subscribe([this](bool a) { RewardedVideoAvailabilityChangedEvent(a); }));
    keep(network.onRewardedVideoAdStarted.Subscribe([this] { RewardedVideoAdStartedEvent(); }));
    keep(network.onRewardedVideoAdEnded.Subscribe([this] { RewardedVideoAdEndedEvent(); }));
    keep(network.onRewardedVideoAdRewarded.Subscribe([this](AdPlacement p) { RewardedVideoAdRewardedEvent(p); }));
    keep(network.onRewardedVideoAdShowFailed.Subscribe([this](AdError e) { RewardedVideoAdShowFailedEvent(e); }));

    // The handlers are subscribed before this call, so a notification raised during start-up
    // already finds them.
    network.Init(AppKeyAndroid, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
    network.ValidateIntegration();
    CreateBanner();
    StartCountdown();
}

// Member and stored value move together: the pacing check reads the member, while GetPlayCount
// reads the store.
void ThirdSdkAdsController::AddPlayCount() {
    _playCount += 1;
    PlayerPrefs::SetInt(KeyPlayCount, _playCount);
}

// Pacing

void ThirdSdkAdsController::StartCountdown() {
    if (!_timer) _timer = std::make_unique<OneShotTimer>([this] { CountdownExecute(); });
    ThirdSdkRemoteConfig& remote = ThirdSdkRemoteConfig::Instance();
    // The remote value is scaled by 1000 for the timer, so 30 becomes 30000. A new player gets the
    // safe time instead of the normal one.
    int64_t interval = (_isNewUser ? remote.GetIsSafeTime() : remote.GetIsTime()) * ToMillisecond;
    // Cleared before the timer starts. The other way round, a very short interval could expire
    // first and its true would be overwritten, losing that countdown.
    _countdownOver = false;
    _timer->Start(interval);
}

void ThirdSdkAdsController::CountdownExecute() {
    _timer->Stop();
    // Stays true until the next StartCountdown, so load requests pass the pacing check until an
    // interstitial has closed.
    _countdownOver = true;
}

bool ThirdSdkAdsController::IfCurrentLevelCanLoadInterstitial() {
    ThirdSdkRemoteConfig& remote = ThirdSdkRemoteConfig::Instance();
    // With a safe level of 3 and a level of 4, a new player passes at 3 races and at any higher
    // count. A returning player passes at 3, 7, 11 and so on; at 0 races the remainder is -3, so
    // the check fails.
    int64_t safeLevel = remote.GetIsSafeLevel();
    if (_isNewUser) return _playCount >= safeLevel;
    int64_t level = remote.GetIsLevel();
    // A remote value of 0 or below must not divide by zero.
    if (level <= 0) level = ThirdSdkRemoteConfig::IsLevel;
    // C++ keeps the remainder's sign with the dividend: -4 % 4 is 0, -3 % 4 is -3.
    return (static_cast<int64_t>(_playCount) - safeLevel) % level == 0;
}

// Either condition is enough: time run out or a matching race count. This is not a plain query,
// since the first pass ends the new-player phase for good, before any advertisement has loaded. A
// countdown already running keeps its interval; the next one uses the normal time.
bool ThirdSdkAdsController::CanLoadInterstitial() {
    if (!_countdownOver && !IfCurrentLevelCanLoadInterstitial()) return false;
    if (_isNewUser) {
        _isNewUser = false;
        PlayerPrefs::SetInt(KeyIsNewUser, 1);
    }
    return true;
}

void ThirdSdkAdsController::LoadInterstitial() {
    // Pacing happens here alone; showing depends on the network's ready state.
    if (CanLoadInterstitial()) Network().LoadInterstitial();
}

bool ThirdSdkAdsController::IsInterstitialAvailability() { return Network().IsInterstitialReady(); }

// The callback is kept until the close notification runs it, and a later show replaces it. Sound
// goes off before the request, and the close or show-failed handler brings it back.
void ThirdSdkAdsController::ShowInterstitial(std::function<void()> callback) {
    controlSound(false);
    _interstitialCallback = std::move(callback);
    Network().ShowInterstitial();
    ThirdSdkEventController::Instance().Event55();
}

bool ThirdSdkAdsController::IsRewardedVideoAvailability() { return Network().IsRewardedVideoAvailable(); }

void ThirdSdkAdsController::ShowRewardedVideo(std::function<void(AdvertisingReturn)> callback) {
    Debug::Log("视频:播放");
    // Cleared for this show, so the reward handler can tell whether the close has already come.
    // The reward flag is cleared separately, when the video opens.
    _videoAdClose = false;
    controlSound(false);
    _rewardedVideoCallbackAction = std::move(callback);
    Network().ShowRewardedVideo();
}

// Banner

void ThirdSdkAdsController::CreateBanner() { Network().LoadBanner(BannerSize::Smart, BannerPosition::Bottom); }
void ThirdSdkAdsController::DestroyBanner() { Network().DestroyBanner(); }
void ThirdSdkAdsController::HideBanner() { Network().HideBanner(); }
void ThirdSdkAdsController::DisplayBanner() { Network().DisplayBanner(); }
// Read when a banner finishes loading, so setting it does not hide or show a banner that is
// already loaded.
void ThirdSdkAdsController::SetCreateAndHideBanner(bool hide) { _createAndHideBanner = hide; }

// Counters

int ThirdSdkAdsController::GetPlayCount() { return PlayerPrefs::GetInt(KeyPlayCount, 0); }
int ThirdSdkAdsController::GetPlayInterstitial() { return PlayerPrefs::GetInt(KeyPlayInterstitial, 0); }
int ThirdSdkAdsController::GetPlayRewardVideo() { return PlayerPrefs::GetInt(KeyPlayRewarded, 0); }

// Reads, adds one and writes back in the store; no member mirrors this counter, unlike the play
// count.
void ThirdSdkAdsController::PlayInterstitial() {
    PlayerPrefs::SetInt(KeyPlayInterstitial, PlayerPrefs::GetInt(KeyPlayInterstitial, 0) + 1);
}

void ThirdSdkAdsController::PlayRewardVideo() {
    PlayerPrefs::SetInt(KeyPlayRewarded, PlayerPrefs::GetInt(KeyPlayRewarded, 0) + 1);
}

void ThirdSdkAdsController::controlSound(bool open) {
    // A missing key counts as sound on; a stored value other than 1 counts as off and leaves both
    // the flag and the music alone.
    const std::string& key = StaticConfig::Instance().yinXiao;
    // The player's own switch wins: with sound off an advertisement changes nothing.
    if (PlayerPrefs::HasKey(key) && PlayerPrefs::GetInt(key) != 1) return;
    // Written before the broadcast, so a listener that reads the flag sees the new value.
    DataManager::Instance().noMute = open;
    EventCenter::Broadcast(EventTypeGame::UpdateMusic);
}

// Notifications

void ThirdSdkAdsController::BannerAdLoadedEvent() {
    if (_createAndHideBanner)
        HideBanner();
    else
        DisplayBanner();
}
void ThirdSdkAdsController::BannerAdLoadFailedEvent(const AdError&) {}
void ThirdSdkAdsController::BannerAdClickedEvent() {}
void ThirdSdkAdsController::BannerAdScreenPresentedEvent() {}
void ThirdSdkAdsController::BannerAdScreenDismissedEvent() {}
void ThirdSdkAdsController::BannerAdLeftApplicationEvent() {}

void ThirdSdkAdsController::InterstitialAdReadyEvent() {}
void ThirdSdkAdsController::InterstitialAdLoadFailedEvent(const AdError&) {}

// Counts a show the network has confirmed, whereas ShowInterstitial reports Event55 at the
// request.
void ThirdSdkAdsController::InterstitialAdShowSucceededEvent() {
    PlayInterstitial();
    ThirdSdkEventController::Instance().Event41();
}

void ThirdSdkAdsController::InterstitialAdShowFailedEvent(const AdError&) {
    // No close follows a failed show: give the sound back here.
    controlSound(true);
}

void ThirdSdkAdsController::InterstitialAdClickedEvent() {}
void ThirdSdkAdsController::InterstitialAdOpenedEvent() {}

void ThirdSdkAdsController::InterstitialAdClosedEvent() {
    controlSound(true);
    // Restarted before the callback: if the continuation asks for another load, the expired
    // countdown no longer lets it through and the race count has to.
    StartCountdown();
    // A copy, since the continuation may ask for the next advertisement.
    if (auto callback = _interstitialCallback) callback();
}

void ThirdSdkAdsController::RewardedVideoAdOpenedEvent() {
    Debug::Log("视频:打开");
    // Drops the reward of an earlier video, so that closing this one without a reward reports
    // CANCEL.
    _rewardUser = false;
}

void ThirdSdkAdsController::RewardedVideoAdClickedEvent(const AdPlacement&) {}

void ThirdSdkAdsController::RewardedVideoAdClosedEvent() {
    // Set before the callback runs. Reward then close gives a single SUCCEED; close then reward
    // gives CANCEL here and SUCCEED from the reward handler.
    _videoAdClose = true;
    Debug::Log("视频:关闭");
    controlSound(true);
    // Called through a copy, because the callback may start another video and so replace the
    // stored function while it is running.
    if (auto callback = _rewardedVideoCallbackAction)
        callback(_rewardUser ? AdvertisingReturn::SUCCEED : AdvertisingReturn::CANCEL);
}

void ThirdSdkAdsController::RewardedVideoAvailabilityChangedEvent(bool) {}
void ThirdSdkAdsController::RewardedVideoAdStartedEvent() {}
void ThirdSdkAdsController::RewardedVideoAdEndedEvent() {}

void ThirdSdkAdsController::RewardedVideoAdRewardedEvent(const AdPlacement&) {
    Debug::Log("视频:成功");
    // Counts rewards granted, not videos shown; a video closed without a reward leaves the counter
    // alone.
    PlayRewardVideo();
    _rewardUser = true;
    // The reward came after the close: the caller heard CANCEL and now gets SUCCEED.
    if (_videoAdClose) {
        Debug::Log("视频:重新执行");
        if (auto callback = _rewardedVideoCallbackAction) callback(AdvertisingReturn::SUCCEED);
    }
}

void ThirdSdkAdsController::RewardedVideoAdShowFailedEvent(const AdError&) {
    // No close follows a failed show: give the sound back here.
    controlSound(true);
}

}  // namespace ThirdSdk
