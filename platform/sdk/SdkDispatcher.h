#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// Hands the local services' completions and notices to the main thread. The engine's
// sdk module advances it once per frame by the unscaled frame time and runs what is
// due: in order of due time, then of posting. Anything posted while it runs (even with
// no delay) waits for a later frame, so a completion never arrives inside the call that
// asked for it.
class SdkDispatcher {
public:
    // delaySeconds of unscaled time; 0 means the next frame.
    void Post(std::function<void()> action, double delaySeconds = 0);
    void Advance(double unscaledSeconds);
    // Drops everything pending (engine teardown).
    void Clear() { queue_.clear(); }

    double now() const { return now_; }
    size_t pending() const { return queue_.size(); }

private:
    struct Entry {
        double due;
        uint64_t order;
        std::function<void()> action;
    };
    std::vector<Entry> queue_;
    double now_ = 0;
    uint64_t nextOrder_ = 0;
};
