/*
 * Counts unpaused frame time against the advertisement's length and reports the end through the
 * stored callback, whose presence also marks an advertisement as showing.
 */
#include "platform/sdk/AdPresenter.h"

#include <utility>

void TimedAdPresenter::Show(FullScreenAd, double seconds, std::function<void(bool)> closed) {
    length_ = seconds;
    elapsed_ = 0;
    closed_ = std::move(closed);
}

void TimedAdPresenter::Tick(double unscaledSeconds, bool paused) {
    if (!closed_ || paused) return;
    elapsed_ += unscaledSeconds;
    if (elapsed_ >= length_) Finish(true);
}

void TimedAdPresenter::Close() {
    // Closing a 15-second video after 4 seconds reports false.
    if (closed_) Finish(elapsed_ >= length_);
}

void TimedAdPresenter::Finish(bool ranToEnd) {
    // Cleared before the call so the receiver may show the next advertisement.
    auto closed = std::exchange(closed_, nullptr);
    closed(ranToEnd);
}
