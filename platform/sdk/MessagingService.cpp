/*
 * Reads a token and a list of messages from the settings once, at construction, and hands them to
 * subscribers through tasks posted to the dispatcher. The first subscription of each kind queues
 * the delivery; a flag that is never reset keeps later ones from repeating it.
 */
#include "platform/sdk/MessagingService.h"

#include "platform/sdk/SdkDispatcher.h"
#include "platform/sdk/Settings.h"

MessagingService::MessagingService(SdkDispatcher& dispatcher, const Settings& settings) : dispatcher_(dispatcher) {
    token_ = settings.GetString("messaging.token", "");
    size_t count = settings.Count("messaging.messages");
    for (size_t i = 0; i < count; ++i) {
        std::string base = "messaging.messages." + std::to_string(i);
        PushMessage m;
        m.from = settings.GetString(base + ".from", "");
        // Numbered from 1, so the first message without an id becomes "local-1".
        m.messageId = settings.GetString(base + ".messageId", "local-" + std::to_string(i + 1));
        if (const JsonValue* data = settings.Raw(base + ".data"); data && data->isObject()) {
            // Values that are not strings are kept as their JSON text, so the number 5 arrives as
            // "5".
            for (const auto& [key, value] : data->members())
                m.data.emplace_back(key, value.isString() ? value.asString() : value.Dump());
        }
        messages_.push_back(std::move(m));
    }
}

SdkConnection MessagingService::SubscribeTokenReceived(TokenHandler handler) {
    SdkConnection connection = tokenReceived_.Subscribe(std::move(handler));
    if (tokenSent_ || token_.empty()) return connection;
    tokenSent_ = true;
    dispatcher_.Post([this] { tokenReceived_.Emit(this, TokenReceivedEventArgs{token_}); });
    return connection;
}

SdkConnection MessagingService::SubscribeMessageReceived(MessageHandler handler) {
    SdkConnection connection = messageReceived_.Subscribe(std::move(handler));
    if (messagesSent_ || messages_.empty()) return connection;
    messagesSent_ = true;
    // Each task carries its own copy of the message.
    for (const PushMessage& m : messages_)
        dispatcher_.Post([this, m] { messageReceived_.Emit(this, MessageReceivedEventArgs{m}); });
    return connection;
}
