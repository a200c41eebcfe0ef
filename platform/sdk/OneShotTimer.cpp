/*
 * Keeps one worker thread waiting for the deadline of the latest Start, then runs the handler
 * outside the lock. Start, Stop and Shutdown change the shared state under the mutex and then wake
 * the worker, which reads it again.
 */
#include "platform/sdk/OneShotTimer.h"

#include <utility>

OneShotTimer::OneShotTimer(std::function<void()> elapsed) : elapsed_(std::move(elapsed)) {}

OneShotTimer::~OneShotTimer() { Shutdown(); }

void OneShotTimer::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        armed_ = false;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void OneShotTimer::Start(int64_t milliseconds) {
    {
        std::lock_guard lock(mutex_);
        if (quit_) return;
        deadline_ = Clock::now() + std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
        armed_ = true;
        // If this goes from 3 to 4 while the handler of 3 runs, that handler's Stop sees the
        // mismatch and leaves 4 armed.
        ++generation_;
        if (!thread_.joinable()) thread_ = std::thread(&OneShotTimer::Run, this);
    }
    wake_.notify_all();
}

void OneShotTimer::Stop() {
    {
        std::lock_guard lock(mutex_);
        bool fromHandler = thread_.joinable() && std::this_thread::get_id() == thread_.get_id();
        // The handler stopping "its" firing must not cancel a Start made since.
        if (fromHandler && firing_ != generation_) return;
        armed_ = false;
        ++generation_;
    }
    wake_.notify_all();
}

bool OneShotTimer::IsRunning() const {
    std::lock_guard lock(mutex_);
    return armed_;
}

void OneShotTimer::Run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (!armed_) {
            wake_.wait(lock);
            continue;
        }
        if (wake_.wait_until(lock, deadline_) != std::cv_status::timeout) continue;
        // The lock is taken again after the timeout, so a Start or Stop may have come in between.
        if (!armed_ || quit_ || Clock::now() < deadline_) continue;
        // One shot: disarm before the handler so a Start inside it re-arms cleanly.
        armed_ = false;
        firing_ = generation_;
        lock.unlock();
        if (elapsed_) elapsed_();
        lock.lock();
        firing_ = 0;
    }
}
