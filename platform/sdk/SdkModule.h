#pragma once
#include <memory>
#include <string>

#include "platform/core/EngineModule.h"
#include "platform/sdk/Settings.h"

class AdNetwork;
class AnalyticsService;
class Engine;
class MessagingService;
class RemoteConfigService;
class SdkDependencies;
class SdkDispatcher;
class SocialService;

// The local SDK services of one engine: the advertising network, remote configuration,
// analytics sink, push messaging, social SDK and their dependency check. Each service
// is made on first use from the engine's settings file and user folder. Once per frame,
// before the updates, the module delivers what the services have due on the main
// thread, so their callbacks run like any other game code.
//
// Settings (settings.json in the config folder; every key optional, defaults shown):
//   "ads": {"appKeyAndroid": "6c1e9a3f", "appKeyIos": "b27d4e05", "latencySeconds": 1,
//           "fill": "always" | "never" | 0..1, "videoSeconds": 15, "interstitialSeconds": 5,
//           "rewardOrder": "rewardedThenClosed" | "closedThenRewarded" | "closedWithoutReward",
//           "seed": 1}
//   "remoteConfig": {"source": "" (JSON file of key: integer), "latencySeconds": 0.5,
//           "cacheLifetimeSeconds": 43200, "fetchesPerHour": 5, "dependencies": "available"}
//   "analytics": {"dependencies": "available"}
//   "messaging": {"token": "", "messages": [{"from": "...", "data": {"key": "value"}}]}
//   "social": {"initSucceeds": true}
class SdkModule final : public EngineModule {
public:
    explicit SdkModule(Engine& engine);
    ~SdkModule() override;

    // The module of the current engine (every engine gets one when it is made).
    static SdkModule& Get();

    void OnFrameBegin(Engine& engine) override;

    const Settings& settings() const { return settings_; }
    SdkDispatcher& dispatcher() { return *dispatcher_; }
    SdkDependencies& dependencies();
    AdNetwork& ads();
    RemoteConfigService& remoteConfig();
    AnalyticsService& analytics();
    MessagingService& messaging();
    SocialService& social();

    // The SQLite files the services keep in the user folder.
    static constexpr const char* kRemoteConfigFile = "remote_config.sqlite";
    const std::string& userDir() const { return userDir_; }

private:
    std::string userDir_, configDir_;
    Settings settings_;
    // The dispatcher goes last: posted actions refer to the services.
    std::unique_ptr<SdkDispatcher> dispatcher_;
    std::unique_ptr<SdkDependencies> dependencies_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<RemoteConfigService> remoteConfig_;
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<MessagingService> messaging_;
    std::unique_ptr<SocialService> social_;
};
