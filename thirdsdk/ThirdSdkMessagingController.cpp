/*
 * Subscribes to the token and message events of the messaging service and writes one log line for
 * each event. Init keeps both connections in members, and its lambdas pass the events on to the
 * public handlers.
 */
#include "thirdsdk/ThirdSdkMessagingController.h"

#include "platform/core/Debug.h"
#include "platform/sdk/MessagingService.h"
#include "platform/sdk/SdkModule.h"

void ThirdSdkMessagingController::Init() {
    MessagingService& messaging = SdkModule::Get().messaging();
    // The callback captures this, so the controller has to exist for as long as the service may
    // call it.
    tokenConnection_ = messaging.SubscribeTokenReceived(
        [this](MessagingService* sender, const TokenReceivedEventArgs& token) { OnTokenReceived(sender, token); });
    messageConnection_ = messaging.SubscribeMessageReceived(
        [this](MessagingService* sender, const MessageReceivedEventArgs& e) { OnMessageReceived(sender, e); });
}

void ThirdSdkMessagingController::OnTokenReceived(MessagingService*, const TokenReceivedEventArgs&) {
    // The token identifies the device: it never goes into the log.
    Debug::Log("Received Registration Token");
}

void ThirdSdkMessagingController::OnMessageReceived(MessagingService*, const MessageReceivedEventArgs& e) {
    Debug::Log("Received a new message from: " + e.message.from);
}
