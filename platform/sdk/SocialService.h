#pragma once
#include <functional>

class SdkDispatcher;
class Settings;

// A local social SDK: initialisation with its two callbacks, the app-activation
// report, and the callback telling the game whether it is shown. Initialisation
// succeeds unless the settings say "social": {"initSucceeds": false}; it completes on
// the main thread on a later frame.
class SocialService {
public:
    SocialService(SdkDispatcher& dispatcher, const Settings& settings);

    bool IsInitialized() const { return initialized_; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool isGameShown)> onHideGame);
    // The launch report of the app.
    void ActivateApp() { ++activations_; }

    // The SDK's own screens covering the game (false) or leaving it (true): the
    // hide callback hears of it on a later frame.
    void SetGameShown(bool shown);

    int activations() const { return activations_; }
    bool initRequested() const { return initRequested_; }

private:
    SdkDispatcher& dispatcher_;
    bool initSucceeds_ = true;
    bool initRequested_ = false;
    bool initialized_ = false;
    int activations_ = 0;
    std::function<void(bool)> onHideGame_;
};
