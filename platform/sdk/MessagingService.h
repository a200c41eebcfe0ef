#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/SdkSignal.h"

class SdkDispatcher;
class Settings;

struct TokenReceivedEventArgs {
    std::string token;
};

struct PushMessage {
    std::string from;       // the sender
    std::string messageId;
    std::vector<std::pair<std::string, std::string>> data;
};

struct MessageReceivedEventArgs {
    PushMessage message;
};

class MessagingService;

// A local push-messaging client. It has no server: the registration token and the
// messages come from the "messaging" object of the settings file ("token", and
// "messages": [{"from": ..., "data": {...}}]) and are delivered once per launch, on the
// main thread, after the first subscription to their notice. None unless configured.
class MessagingService {
public:
    MessagingService(SdkDispatcher& dispatcher, const Settings& settings);

    using TokenHandler = std::function<void(MessagingService* sender, const TokenReceivedEventArgs&)>;
    using MessageHandler = std::function<void(MessagingService* sender, const MessageReceivedEventArgs&)>;
    [[nodiscard]] SdkConnection SubscribeTokenReceived(TokenHandler handler);
    [[nodiscard]] SdkConnection SubscribeMessageReceived(MessageHandler handler);

    const std::string& token() const { return token_; }
    const std::vector<PushMessage>& messages() const { return messages_; }

private:
    SdkDispatcher& dispatcher_;
    std::string token_;
    std::vector<PushMessage> messages_;
    SdkSignal<MessagingService*, TokenReceivedEventArgs> tokenReceived_;
    SdkSignal<MessagingService*, MessageReceivedEventArgs> messageReceived_;
    bool tokenSent_ = false, messagesSent_ = false;
};
