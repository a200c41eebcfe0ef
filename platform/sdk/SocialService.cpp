/*
 * Delivers the initialisation result and visibility changes through the dispatcher. The posted
 * actions capture this, so they must not run after the service is destroyed.
 */
#include "platform/sdk/SocialService.h"

#include <utility>

#include "platform/sdk/SdkDispatcher.h"
#include "platform/sdk/Settings.h"

SocialService::SocialService(SdkDispatcher& dispatcher, const Settings& settings)
    : dispatcher_(dispatcher), initSucceeds_(settings.GetBool("social.initSucceeds", true)) {}

void SocialService::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    initRequested_ = true;
    onHideGame_ = std::move(onHideGame);
    dispatcher_.Post([this, done = std::move(onInitComplete)] {
        // Set before the callback, which also runs on failure and can ask IsInitialized for the
        // result.
        initialized_ = initSucceeds_;
        if (done) done();
    });
}

void SocialService::SetGameShown(bool shown) {
    dispatcher_.Post([this, shown] {
        if (onHideGame_) onHideGame_(shown);
    });
}
