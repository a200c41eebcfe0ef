#pragma once
#include <functional>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/sdk/AdPresenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Puts the local network's advertisements on screen with the UI toolkit: a full-screen
// placeholder made of the game's own artwork (a car of the garage and the title) with a
// countdown, a progress bar and a close control, and a strip at the bottom for the banner.
// The advertisement closes by itself when its time is up; the close control ends it early
// (a rewarded video closed so earns nothing). Time stands still while the application is
// paused. The objects live in the current scene, on canvases above the game's; a scene
// change takes them away and the next frame puts them back.
class UiAdPresenter final : public AdPresenter {
public:
    // Root objects of the two canvases, for tests and the UI driver ("LocalAd/Close").
    static constexpr const char* kOverlayName = "LocalAd";
    static constexpr const char* kBannerName = "LocalAdBanner";
    // Canvas orders: above every panel of the game.
    static constexpr int kOverlayOrder = 32000;
    static constexpr int kBannerOrder = 31000;
    // Pictures of the garage's cars ("Car2D/car_<n>"), shown in turn.
    static constexpr int kCarPictures = 24;

    UiAdPresenter() = default;
    UiAdPresenter(const UiAdPresenter&) = delete;
    UiAdPresenter& operator=(const UiAdPresenter&) = delete;

    void Show(FullScreenAd kind, double seconds, std::function<void(bool ranToEnd)> closed) override;
    void Tick(double unscaledSeconds, bool paused) override;
    void Close() override;
    bool showing() const override { return static_cast<bool>(closed_); }
    void SetBannerVisible(bool visible) override;

    // Whole seconds left, as the countdown shows them.
    int secondsLeft() const;

private:
    void BuildOverlay();
    void BuildBanner();
    void Refresh();
    void Finish(bool ranToEnd);

    FullScreenAd kind_ = FullScreenAd::Interstitial;
    double length_ = 0;
    double elapsed_ = 0;
    std::function<void(bool)> closed_;
    int shown_ = 0;  // advertisements shown so far: picks the car
    int car_ = 0;
    bool bannerVisible_ = false;
    int countdownShown_ = -1;

    Ref<GameObject> overlay_, banner_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
};
