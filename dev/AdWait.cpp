/*
 * Notes when an advertisement was last seen and blocks until one second later.
 */
#include "dev/AdWait.h"

#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/SdkModule.h"

bool AdWait::Blocking(float secondsOpen) {
    if (SdkModule::Get().ads().showingFullScreen()) lastShown_ = secondsOpen;
    return secondsOpen - lastShown_ < 1.0f;
}
