/*
 * Owns the local SDK services of one engine and drives them once per frame. Each accessor makes
 * its service on first use and hands it what it needs of the shared dispatcher, settings and
 * folders. A frame first delivers the due actions, then updates the advertising network if one has
 * been made.
 */
#include "platform/sdk/SdkModule.h"

#include <cassert>

#include "platform/core/Engine.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/MessagingService.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/SdkDependencies.h"
#include "platform/sdk/SdkDispatcher.h"
#include "platform/sdk/SocialService.h"
#include "platform/sdk/UiAdPresenter.h"

namespace {
// A window shows the advertisements; headless runs keep the timed presenter. The window
// may arrive after the network was made, so this is checked every frame, and only the
// idle built-in presenter is replaced.
void InstallWindowPresenter(Engine& engine, AdNetwork& ads) {
    // The presenter is not swapped during a full-screen advertisement, which it is still showing.
    if (engine.window().isHeadless() || ads.showingFullScreen()) return;
    // The cast gives null for a presenter that is not a TimedAdPresenter, and that one stays
    // installed.
    if (dynamic_cast<TimedAdPresenter*>(&ads.presenter())) ads.SetPresenter(std::make_unique<UiAdPresenter>());
}
}  // namespace

// Members are initialised in the order the header declares them, so configDir_ must stay ahead of
// settings_, whose path is built from it.
SdkModule::SdkModule(Engine& engine)
    : userDir_(engine.config().userDir),
      configDir_(engine.config().configDir),
      settings_(Settings::Load(configDir_ + "/" + Settings::kFileName)),
      dispatcher_(std::make_unique<SdkDispatcher>()) {}

SdkModule::~SdkModule() {
    // Services first, while the dispatcher their pending actions point into still exists.
    social_.reset();
    messaging_.reset();
    analytics_.reset();
    remoteConfig_.reset();
    ads_.reset();
    dependencies_.reset();
    // Pending actions may capture a service, as those of SocialService do, so they are dropped
    // without being run.
    dispatcher_->Clear();
}

SdkModule& SdkModule::Get() {
    Engine* engine = Engine::Current();
    assert(engine && "the local SDK services need a running engine");
    if (auto* module = engine->GetModule<SdkModule>()) return *module;
    // An engine made before this file's installer ran (static start-up order).
    return static_cast<SdkModule&>(engine->AddModule(std::make_unique<SdkModule>(*engine)));
}

void SdkModule::OnFrameBegin(Engine& engine) {
    // This comes before the test of ads_, so a network first made by a callback here is already
    // ticked in the same frame.
    dispatcher_->Advance(engine.clock().unscaledDeltaTime);
    if (ads_) {
        InstallWindowPresenter(engine, *ads_);
        ads_->Tick(engine.clock().unscaledDeltaTime);
    }
}

SdkDependencies& SdkModule::dependencies() {
    // SdkDependencies keeps references to both arguments, so neither may be replaced while it
    // lives.
    if (!dependencies_) dependencies_ = std::make_unique<SdkDependencies>(*dispatcher_, settings_);
    return *dependencies_;
}

AdNetwork& SdkModule::ads() {
    if (!ads_) {
        ads_ = std::make_unique<AdNetwork>(*dispatcher_, AdNetworkConfig::FromSettings(settings_));
        // With a window already open, the new network gets its window presenter now instead of at
        // the next frame.
        if (Engine* engine = Engine::Current()) InstallWindowPresenter(*engine, *ads_);
    }
    return *ads_;
}

RemoteConfigService& SdkModule::remoteConfig() {
    if (!remoteConfig_)
        remoteConfig_ = std::make_unique<RemoteConfigService>(*dispatcher_, RemoteConfigSettings::FromSettings(settings_),
                                                              userDir_ + "/" + kRemoteConfigFile, configDir_);
    return *remoteConfig_;
}

AnalyticsService& SdkModule::analytics() {
    if (!analytics_) analytics_ = std::make_unique<AnalyticsService>(userDir_ + "/" + AnalyticsService::kFileName);
    return *analytics_;
}

MessagingService& SdkModule::messaging() {
    if (!messaging_) messaging_ = std::make_unique<MessagingService>(*dispatcher_, settings_);
    return *messaging_;
}

SocialService& SdkModule::social() {
    if (!social_) social_ = std::make_unique<SocialService>(*dispatcher_, settings_);
    return *social_;
}
