#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sdk/OneShotTimer.h"

namespace {

using namespace std::chrono_literals;

// Counts firings and lets the test wait for one without assuming how long it takes.
struct Firings {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;

    void Fire() {
        std::lock_guard lock(mutex);
        ++count;
        changed.notify_all();
    }
    bool WaitFor(int n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return count >= n; });
    }
    int Count() {
        std::lock_guard lock(mutex);
        return count;
    }
};

TEST(OneShotTimerTest, FiresOnceAndCanBeStartedAgain) {
    Firings f;
    OneShotTimer timer([&] { f.Fire(); });
    timer.Start(5);
    ASSERT_TRUE(f.WaitFor(1));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(f.Count(), 1) << "a one-shot timer must not repeat";
    EXPECT_FALSE(timer.IsRunning());
    timer.Start(5);
    ASSERT_TRUE(f.WaitFor(2));
}

TEST(OneShotTimerTest, StopCancelsAndStartCountsAnew) {
    Firings f;
    OneShotTimer timer([&] { f.Fire(); });
    timer.Start(60'000);
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    // A long interval restarted with a short one fires on the short one.
    timer.Start(60'000);
    timer.Start(5);
    ASSERT_TRUE(f.WaitFor(1));
    timer.Start(100);
    timer.Stop();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(f.Count(), 1);
}

// The advertisement controller's use: the handler stops its own timer and sets an atomic
// flag that the main thread polls and clears while restarting the timer.
TEST(OneShotTimerTest, HandlerStopsItselfWhileTheMainThreadRestarts) {
    std::atomic<bool> over{false};
    std::atomic<int> fired{0};
    OneShotTimer* self = nullptr;
    OneShotTimer timer([&] {
        self->Stop();
        over = true;
        ++fired;
    });
    self = &timer;
    for (int round = 0; round < 200; ++round) {
        over = false;
        timer.Start(round % 3);
        while (!over && round % 2 == 0) std::this_thread::yield();
    }
    timer.Start(0);
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!over && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(over);
    EXPECT_GE(fired.load(), 100);
}

TEST(OneShotTimerTest, StopFromTheHandlerKeepsANewerStart) {
    Firings f;
    std::atomic<bool> restarted{false};
    OneShotTimer* self = nullptr;
    OneShotTimer timer([&] {
        if (!restarted.exchange(true)) self->Start(5);  // re-armed from inside
        self->Stop();                                   // ends only this firing
        f.Fire();
    });
    self = &timer;
    timer.Start(1);
    ASSERT_TRUE(f.WaitFor(1));
    ASSERT_TRUE(f.WaitFor(2)) << "the Start made during the handler must survive its Stop";
}

TEST(OneShotTimerTest, DestroyingAnArmedTimerJoinsQuietly) {
    Firings f;
    {
        OneShotTimer timer([&] { f.Fire(); });
        timer.Start(60'000);
    }
    EXPECT_EQ(f.Count(), 0);
}

}  // namespace
