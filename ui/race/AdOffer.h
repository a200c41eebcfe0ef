#pragma once
#include "platform/core/Ref.h"
#include "thirdsdk/AdvertisingReturn.h"
#include "thirdsdk/ThirdSdkAdsController.h"

// How the result screens call on the advertisement controller. The callbacks hold the
// component weakly: one that is gone by the time the advertisement closes is skipped.
class AdOffer {
public:
    // Shows a rewarded video whose outcome goes to `outcome` of `owner`; false (nothing
    // shown) when no video is available.
    template <class T>
    static bool RewardedVideo(T* owner, void (T::*outcome)(AdvertisingReturn)) {
        ThirdSdk::ThirdSdkAdsController& ads = ThirdSdk::ThirdSdkAdsController::Instance();
        if (!ads.IsRewardedVideoAvailability()) return false;
        Ref<T> self(owner);
        ads.ShowRewardedVideo([self, outcome](AdvertisingReturn result) {
            if (T* t = self.get()) (t->*outcome)(result);
        });
        return true;
    }
    // Runs `next` of `owner` after an interstitial when one is ready, otherwise at once.
    template <class T>
    static void InterstitialThen(T* owner, void (T::*next)()) {
        ThirdSdk::ThirdSdkAdsController& ads = ThirdSdk::ThirdSdkAdsController::Instance();
        if (!ads.IsInterstitialAvailability()) {
            (owner->*next)();
            return;
        }
        Ref<T> self(owner);
        ads.ShowInterstitial([self, next] {
            if (T* t = self.get()) (t->*next)();
        });
    }
};
