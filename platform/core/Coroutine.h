#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

// Routines: member functions returning Coroutine and using co_await, e.g.
//   Coroutine Blink() { co_await WaitForSeconds{1}; Show(); }
//   StartCoroutine(Blink());
// The scene owns a started routine and resumes it from the frame loop.

enum class RoutineWait : uint8_t {
    None,           // resume next frame
    ScaledSeconds,  // resume once scaled time reaches `until`
    RealSeconds,    // resume once unscaled time reaches `until`
    Predicate,      // resume once the predicate holds
};

class Coroutine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double seconds = 0.0;  // requested wait; the scene turns it into a deadline
        std::function<bool()> predicate;
        std::exception_ptr error;

        Coroutine get_return_object() { return Coroutine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    // Hands the frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_{};
};

struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace routine_detail {
template <RoutineWait Kind>
struct TimedWait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept {
        h.promise().wait = Kind;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};
}  // namespace routine_detail

// Waits in scaled time: a time scale of 0 holds the routine.
struct WaitForSeconds : routine_detail::TimedWait<RoutineWait::ScaledSeconds> {
    explicit WaitForSeconds(double s) : TimedWait{s} {}
};
// Waits in unscaled time.
struct WaitForSecondsRealtime : routine_detail::TimedWait<RoutineWait::RealSeconds> {
    explicit WaitForSecondsRealtime(double s) : TimedWait{s} {}
};
// Resumes on the next frame.
struct NextFrame : routine_detail::TimedWait<RoutineWait::None> {
    NextFrame() : TimedWait{0} {}
};
// Resumes on the first frame on which the predicate holds.
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Coroutine::Handle h) {
        h.promise().wait = RoutineWait::Predicate;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};
