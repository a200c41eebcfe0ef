#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// A timer that fires once, `interval` after Start, on a thread of its own. Start on a
// running timer counts anew; Stop cancels. The thread is made on the first Start and
// reused for every later one, and joined by the destructor.
//
// The elapsed handler runs on the timer thread with no lock held, so it may call Stop
// (or Start) itself. A Stop from inside the handler only cancels the firing it handles:
// a Start that raced in from another thread meanwhile stays armed.
class OneShotTimer {
public:
    explicit OneShotTimer(std::function<void()> elapsed);
    ~OneShotTimer();
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    // interval in milliseconds; negative counts as 0.
    void Start(int64_t milliseconds);
    void Stop();
    bool IsRunning() const;
    // Cancels, waits for a running handler to return and ends the thread. Must not be
    // called from the handler. The destructor does the same.
    void Shutdown();

private:
    using Clock = std::chrono::steady_clock;
    void Run();

    std::function<void()> elapsed_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    Clock::time_point deadline_{};
    uint64_t generation_ = 0;  // bumped by every Start and Stop
    uint64_t firing_ = 0;      // generation whose handler is running, 0 when none
    bool armed_ = false;
    bool quit_ = false;
};
