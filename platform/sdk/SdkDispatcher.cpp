/*
 * Queues actions by due time and posting number, and on each advance takes out the due ones and
 * runs them in that order.
 */
#include "platform/sdk/SdkDispatcher.h"

#include <algorithm>
#include <utility>

void SdkDispatcher::Post(std::function<void()> action, double delaySeconds) {
    if (!action) return;
    queue_.push_back({now_ + std::max(0.0, delaySeconds), nextOrder_++, std::move(action)});
}

void SdkDispatcher::Advance(double unscaledSeconds) {
    now_ += std::max(0.0, unscaledSeconds);
    uint64_t postedBefore = nextOrder_;
    std::vector<Entry> due;
    auto split = std::stable_partition(queue_.begin(), queue_.end(), [&](const Entry& e) {
        return !(e.due <= now_ && e.order < postedBefore);
    });
    if (split == queue_.end()) return;
    // Taking the due entries out first lets an action call Post or Clear without disturbing the
    // loop below.
    due.assign(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
    queue_.erase(split, queue_.end());
    std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Entry& e : due) e.action();
}
