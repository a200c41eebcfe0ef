/*
 * Initialises the social SDK when needed, activates the app, and stops or restarts game time as
 * the SDK's screens come and go. Activation happens directly in Init when the SDK is already up,
 * otherwise in InitCallback.
 */
#include "thirdsdk/ThirdSdkSocialController.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/sdk/SdkModule.h"
#include "platform/sdk/SocialService.h"

void ThirdSdkSocialController::Init() {
    SocialService& social = SdkModule::Get().social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    social.Init([this] { InitCallback(); }, [this](bool isGameShown) { OnHideGame(isGameShown); });
}

void ThirdSdkSocialController::InitCallback() {
    SocialService& social = SdkModule::Get().social();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        Debug::Log("Failed to Initialize the Social SDK");
}

// Coming back sets the scale to 1, whatever it was before the screen opened.
void ThirdSdkSocialController::OnHideGame(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }
