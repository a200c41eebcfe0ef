#pragma once
#include "core/CSingletn.h"
#include "platform/sdk/SdkConnection.h"

class MessagingService;
struct MessageReceivedEventArgs;
struct TokenReceivedEventArgs;

// Listens to the push-messaging service; it only logs what arrives, never a token's value.
class ThirdSdkMessagingController : public CSingletn<ThirdSdkMessagingController> {
    friend class CSingletn<ThirdSdkMessagingController>;

public:
    void OnTokenReceived(MessagingService* sender, const TokenReceivedEventArgs& token);
    void OnMessageReceived(MessagingService* sender, const MessageReceivedEventArgs& e);

protected:
    void Init() override;

private:
    ThirdSdkMessagingController() = default;
    SdkConnection tokenConnection_, messageConnection_;
};
