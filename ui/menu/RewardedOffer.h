#pragma once
#include "platform/core/Ref.h"
#include "thirdsdk/AdvertisingReturn.h"
#include "thirdsdk/ThirdSdkAdsController.h"

class UIManager;

// A rewarded-video offer of a menu button: the video when one is ready, otherwise tip 0
// ("no video"). The outcome reaches the panel only while it still exists: a video that
// ends after the scene was reloaded rewards nothing and calls into nothing.
class RewardedOffer {
public:
    template <class T>
    static void Show(T* owner, void (T::*handler)(AdvertisingReturn), UIManager* uIManager) {
        auto& ads = ThirdSdk::ThirdSdkAdsController::Instance();
        if (!ads.IsRewardedVideoAvailability()) {
            ShowNoVideoTip(uIManager);
            return;
        }
        Ref<T> weak(owner);
        ads.ShowRewardedVideo([weak, handler](AdvertisingReturn result) {
            if (T* t = weak.get()) (t->*handler)(result);
        });
    }

private:
    static void ShowNoVideoTip(UIManager* uIManager);
};
