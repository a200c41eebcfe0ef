/*
 * Plays the part of an ad network locally: loads succeed or fail by chance after a set latency,
 * and a presenter runs the full-screen ads. Events are raised from callbacks posted to the
 * dispatcher, not from inside the call that caused them. Init comes first, as loads of a unit it
 * was not given fail. Banners and interstitials are loaded on request, while rewarded video loads
 * itself at Init and again after each showing. Tick must be called regularly, since it is what
 * moves the presenter on.
 */
#include "platform/sdk/AdNetwork.h"

#include <algorithm>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/sdk/SdkDispatcher.h"
#include "platform/sdk/Settings.h"

namespace {

// An empty load and a show with nothing loaded share code 509, so listeners tell them apart by the
// event or the message.
const AdError kNoFill{509, "No fill"};
const AdError kNothingToShow{509, "Show failed: no advertisement loaded"};
const AdError kShowing{520, "Show failed: another advertisement is on screen"};
const AdError kNoUnit{508, "The ad unit was not initialised"};

const char* UnitName(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo: return "rewarded video";
        case AdUnit::Interstitial: return "interstitial";
        case AdUnit::Banner: return "banner";
    }
    return "?";
}

double NonNegative(const Settings& s, const char* key, double fallback) {
    double v = s.GetNumber(key, fallback);
    // Zero passes; NaN fails the comparison and takes the fallback like a negative number.
    if (v >= 0) return v;
    Debug::LogError(s.origin() + ": setting \"" + key + "\" must not be negative; using the built-in default");
    return fallback;
}

}  // namespace

// Exactly 8 characters, lowercase only: a key with A to F in capitals is refused.
bool AdNetworkConfig::IsAppKey(const std::string& key) {
    return key.size() == 8 &&
           std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Starts from the built-in values and replaces each one only by a valid setting, so a bad entry is
// logged and the rest still load.
AdNetworkConfig AdNetworkConfig::FromSettings(const Settings& s) {
    AdNetworkConfig c;
    // Each key is paired with a pointer to its field, which serves as both the fallback and the
    // destination.
    for (auto [key, field] : {std::pair{"ads.appKeyAndroid", &c.appKeyAndroid}, std::pair{"ads.appKeyIos", &c.appKeyIos}}) {
        std::string value = s.GetString(key, *field);
        if (IsAppKey(value))
            *field = value;
        else
            Debug::LogError(s.origin() + ": setting \"" + key +
                            "\" must be 8 lowercase hexadecimal characters; using the built-in key");
    }
    c.latencySeconds = NonNegative(s, "ads.latencySeconds", c.latencySeconds);
    c.videoSeconds = NonNegative(s, "ads.videoSeconds", c.videoSeconds);
    c.interstitialSeconds = NonNegative(s, "ads.interstitialSeconds", c.interstitialSeconds);
    // The setting may be a word or a number. A number written as a string, such as "0.5", matches
    // neither word and is reported; a missing key keeps the default without a message.
    if (s.IsString("ads.fill")) {
        std::string fill = s.GetString("ads.fill", "always");
        if (fill == "always")
            c.fillChance = 1;
        else if (fill == "never")
            c.fillChance = 0;
        else
            Debug::LogError(s.origin() + ": setting \"ads.fill\" is \"" + fill +
                            "\"; expected \"always\", \"never\" or a chance from 0 to 1");
    } else if (s.Has("ads.fill")) {
        double chance = s.GetNumber("ads.fill", c.fillChance);
        if (chance >= 0 && chance <= 1)
            c.fillChance = chance;
        else
            Debug::LogError(s.origin() + ": setting \"ads.fill\" must be a chance from 0 to 1");
    }
    // A missing key gives rewardedThenClosed.
    std::string order = s.GetString("ads.rewardOrder", "rewardedThenClosed");
    if (order == "rewardedThenClosed")
        c.rewardOrder = RewardOrder::RewardedThenClosed;
    else if (order == "closedThenRewarded")
        c.rewardOrder = RewardOrder::ClosedThenRewarded;
    else if (order == "closedWithoutReward")
        c.rewardOrder = RewardOrder::ClosedWithoutReward;
    else
        Debug::LogError(s.origin() + ": setting \"ads.rewardOrder\" is \"" + order +
                        "\"; expected rewardedThenClosed, closedThenRewarded or closedWithoutReward");
    // A negative seed wraps to a large unsigned one, so it is still usable and repeatable.
    c.seed = static_cast<uint64_t>(s.GetInt("ads.seed", static_cast<int64_t>(c.seed)));
    return c;
}

// The seed is read from config_ because the parameter has been moved from by then; config_ must
// stay declared before rng_, since members are initialised in declaration order. Posted callbacks
// capture this, so the network must outlive those still queued.
AdNetwork::AdNetwork(SdkDispatcher& dispatcher, AdNetworkConfig config)
    : dispatcher_(dispatcher),
      config_(std::move(config)),
      presenter_(std::make_unique<TimedAdPresenter>()),
      rng_(config_.seed) {}

AdNetwork::~AdNetwork() = default;

void AdNetwork::SetPresenter(std::unique_ptr<AdPresenter> presenter) {
    // Refusing null keeps presenter_ usable without checks elsewhere.
    if (!presenter) return;
    presenter_ = std::move(presenter);
    // A new presenter knows nothing of the banner, so the present state is passed on.
    presenter_->SetBannerVisible(bannerVisible_);
}

bool AdNetwork::HasUnit(AdUnit unit) const {
    return initialised_ && std::find(units_.begin(), units_.end(), unit) != units_.end();
}

// Certain outcomes return without drawing, so they do not advance the random sequence. Otherwise
// the draw lies in 0 up to but not including 1, and a chance of 0.25 accepts values below 0.25.
// With the same seed and order of loads the results repeat.
bool AdNetwork::DrawFill() {
    if (config_.fillChance >= 1) return true;
    if (config_.fillChance <= 0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < config_.fillChance;
}

void AdNetwork::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
    // The first call wins; later keys and units are ignored.
    if (initialised_) return;
    // A malformed key is only reported, and initialisation goes on.
    if (!AdNetworkConfig::IsAppKey(appKey))
        Debug::LogError("Ad network: the application key \"" + appKey + "\" is not 8 lowercase hexadecimal characters");
    appKey_ = appKey;
    units_ = units;
    initialised_ = true;
    // HasUnit reads units_ and initialised_, so both must be set before this.
    if (HasUnit(AdUnit::RewardedVideo)) LoadRewardedVideo();
}

void AdNetwork::ValidateIntegration() {
    std::string line = "Ad network (local): ";
    if (!initialised_) {
        Debug::Log(line + "not initialised");
        return;
    }
    line += "application key " + appKey_ + (AdNetworkConfig::IsAppKey(appKey_) ? "" : " (malformed)") + "; units";
    for (size_t i = 0; i < units_.size(); ++i) line += std::string(i ? ", " : " ") + UnitName(units_[i]);
    // Adding 0.5 before the cast rounds to the nearest whole percent: 0.125 shows as 13%.
    line += "; fill " + std::to_string(static_cast<int>(config_.fillChance * 100 + 0.5)) + "%";
    Debug::Log(line);
}

// Banner

void AdNetwork::LoadBanner(BannerSize size, BannerPosition position) {
    if (!HasUnit(AdUnit::Banner)) {
        dispatcher_.Post([this] { onBannerAdLoadFailed.Emit(kNoUnit); });
        return;
    }
    bannerSize_ = size;
    bannerPosition_ = position;
    // Each request takes a new number, and a callback holding an older one does nothing. Two quick
    // loads therefore raise one result, for the second.
    uint64_t generation = ++bannerGeneration_;
    dispatcher_.Post(
        [this, generation] {
            if (generation != bannerGeneration_) return;
            if (DrawFill()) {
                bannerLoaded_ = true;
                onBannerAdLoaded.Emit();
            } else {
                onBannerAdLoadFailed.Emit(kNoFill);
            }
        },
        config_.latencySeconds);
}

void AdNetwork::DisplayBanner() {
    // A request made before the banner has loaded is dropped, not remembered, so the caller must
    // ask again after onBannerAdLoaded.
    if (!bannerLoaded_) return;
    bannerVisible_ = true;
    presenter_->SetBannerVisible(true);
}

// The banner stays loaded, so DisplayBanner can bring it back without a new load.
void AdNetwork::HideBanner() {
    bannerVisible_ = false;
    presenter_->SetBannerVisible(false);
}

void AdNetwork::DestroyBanner() {
    // Cancels a load still on its way, which would otherwise mark the destroyed banner as loaded.
    ++bannerGeneration_;
    bannerLoaded_ = false;
    HideBanner();
}

// Interstitial

void AdNetwork::LoadInterstitial() {
    if (!HasUnit(AdUnit::Interstitial)) {
        dispatcher_.Post([this] { onInterstitialAdLoadFailed.Emit(kNoUnit); });
        return;
    }
    // The load already running will raise the event for this call too.
    if (interstitialLoading_) return;
    // An unused ad is kept; the caller still gets its ready event, without the latency.
    if (interstitialReady_) {
        dispatcher_.Post([this] { onInterstitialAdReady.Emit(); });
        return;
    }
    interstitialLoading_ = true;
    dispatcher_.Post(
        [this] {
            interstitialLoading_ = false;
            if (DrawFill()) {
                interstitialReady_ = true;
                onInterstitialAdReady.Emit();
            } else {
                onInterstitialAdLoadFailed.Emit(kNoFill);
            }
        },
        config_.latencySeconds);
}

void AdNetwork::ShowInterstitial() {
    if (!interstitialReady_ || presenter_->showing()) {
        // When another ad is on screen the ready one is not used up and can be shown later.
        AdError error = interstitialReady_ ? kShowing : kNothingToShow;
        dispatcher_.Post([this, error] { onInterstitialAdShowFailed.Emit(error); });
        return;
    }
    interstitialReady_ = false;
    // Posted before Show so that the closed event, posted by the presenter's callback, is queued
    // behind them even if that callback comes at once.
    dispatcher_.Post([this] { onInterstitialAdOpened.Emit(); });
    dispatcher_.Post([this] { onInterstitialAdShowSucceeded.Emit(); });
    presenter_->Show(FullScreenAd::Interstitial, config_.interstitialSeconds,
                     [this](bool) { dispatcher_.Post([this] { onInterstitialAdClosed.Emit(); }); });
}

// Rewarded video

void AdNetwork::LoadRewardedVideo() {
    // A fill chance of 0 must stop here, because the callback below retries after each miss and
    // would go on forever.
    if (rewardedLoading_ || rewardedAvailable_ || config_.fillChance <= 0) return;
    rewardedLoading_ = true;
    dispatcher_.Post(
        [this] {
            rewardedLoading_ = false;
            if (DrawFill()) {
                rewardedAvailable_ = true;
                onRewardedVideoAvailabilityChanged.Emit(true);
            } else {
                // Works only because rewardedLoading_ was cleared above. Misses raise no event, so
                // listeners just see the video stay unavailable.
                LoadRewardedVideo();  // a real network keeps trying
            }
        },
        config_.latencySeconds);
}

void AdNetwork::ShowRewardedVideo() {
    if (!rewardedAvailable_ || presenter_->showing()) {
        AdError error = rewardedAvailable_ ? kShowing : kNothingToShow;
        dispatcher_.Post([this, error] { onRewardedVideoAdShowFailed.Emit(error); });
        return;
    }
    // Cleared at once, while listeners hear of it through the post below. A second call before
    // then is refused, and the reload after closing is let through.
    rewardedAvailable_ = false;
    dispatcher_.Post([this] { onRewardedVideoAdOpened.Emit(); });
    dispatcher_.Post([this] { onRewardedVideoAvailabilityChanged.Emit(false); });
    dispatcher_.Post([this] { onRewardedVideoAdStarted.Emit(); });
    presenter_->Show(FullScreenAd::RewardedVideo, config_.videoSeconds,
                     [this](bool ranToEnd) { RewardedVideoClosed(ranToEnd); });
}

// Turns the end of a showing into events. A full run with RewardedThenClosed gives ended,
// rewarded, closed; one cut short gives closed alone, whatever order is configured.
void AdNetwork::RewardedVideoClosed(bool ranToEnd) {
    // A video closed before its end earns nothing.
    RewardOrder order = ranToEnd ? config_.rewardOrder : RewardOrder::ClosedWithoutReward;
    if (ranToEnd) dispatcher_.Post([this] { onRewardedVideoAdEnded.Emit(); });
    auto rewarded = [this] { onRewardedVideoAdRewarded.Emit(AdPlacement{}); };
    auto closed = [this] { onRewardedVideoAdClosed.Emit(); };
    switch (order) {
        case RewardOrder::RewardedThenClosed:
            dispatcher_.Post(rewarded);
            dispatcher_.Post(closed);
            break;
        case RewardOrder::ClosedThenRewarded:
            dispatcher_.Post(closed);
            dispatcher_.Post(rewarded);
            break;
        case RewardOrder::ClosedWithoutReward:
            dispatcher_.Post(closed);
            break;
    }
    // Fetches the next video; its availability event comes after the latency, once a fill is
    // drawn.
    LoadRewardedVideo();
}

// Only remembered here; the presenter receives it with the next Tick.
void AdNetwork::OnApplicationPause(bool paused) { paused_ = paused; }

void AdNetwork::Tick(double unscaledSeconds) { presenter_->Tick(unscaledSeconds, paused_); }
