/*
 * Starts the process-wide services from one scene component and passes pause, resume and quit on
 * to them. The Instance() calls in Awake are made for their side effect, so their results are
 * dropped. A pause reaches both the ad network and the event controller, a quit only the event
 * controller.
 */
#include "thirdsdk/ThirdSdkManager.h"

#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkModule.h"
#include "thirdsdk/ThirdSdkAdsController.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "thirdsdk/ThirdSdkMessagingController.h"
#include "thirdsdk/ThirdSdkRemoteConfig.h"
#include "thirdsdk/ThirdSdkSocialController.h"

REGISTER_COMPONENT(ThirdSdk::ThirdSdkManager, "ThirdSdkManager") {}

namespace ThirdSdk {

void ThirdSdkManager::Awake() {
    // Only the first scene load of the process creates anything.
    DataManager::Instance();
    ThirdSdkSocialController::Instance();
    ThirdSdkAdsController::Instance();
    ThirdSdkRemoteConfig::Instance();
    ThirdSdkEventController::Instance();
    ThirdSdkMessagingController::Instance();
}

void ThirdSdkManager::OnApplicationPause(bool paused) {
    SdkModule::Get().ads().OnApplicationPause(paused);
    ThirdSdkEventController::Instance().CountTimes(paused);
}

// Sends the same value as a pause, so both ways of leaving take one path through CountTimes.
void ThirdSdkManager::OnApplicationQuit() { ThirdSdkEventController::Instance().CountTimes(true); }

}  // namespace ThirdSdk
