#pragma once
#include <functional>
#include <string>

// What kind of full-screen advertisement is on screen.
enum class FullScreenAd { Interstitial, RewardedVideo };

// Puts the local ad network's full-screen advertisements and its banner in front of the
// player. Headless runs use the timed presenter (time alone); a window puts up a
// placeholder with a countdown and a close control.
class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // Starts showing an advertisement that lasts `seconds`. `closed` must be called
    // exactly once, from the main thread, when it goes away: with true when it ran to
    // its end, false when the player closed it before.
    virtual void Show(FullScreenAd kind, double seconds, std::function<void(bool ranToEnd)> closed) = 0;
    // Once per frame with the unscaled frame time; `paused` while the application is.
    virtual void Tick(double unscaledSeconds, bool paused) = 0;
    // The player's close control (also used by tests): closes the advertisement on screen.
    virtual void Close() = 0;
    virtual bool showing() const = 0;
    virtual void SetBannerVisible(bool /*visible*/) {}
};

// Runs on time alone: the advertisement closes by itself when its time is up; time
// stands still while the application is paused.
class TimedAdPresenter final : public AdPresenter {
public:
    void Show(FullScreenAd kind, double seconds, std::function<void(bool ranToEnd)> closed) override;
    void Tick(double unscaledSeconds, bool paused) override;
    void Close() override;
    bool showing() const override { return static_cast<bool>(closed_); }

private:
    void Finish(bool ranToEnd);
    double length_ = 0;
    double elapsed_ = 0;
    std::function<void(bool)> closed_;
};
